#pragma once
// Conversions from the engine's math types to the glm types the renderer takes (same conventions, no flips).
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

inline glm::vec3 toGlm(const Vector3& v) { return {v.x, v.y, v.z}; }
inline glm::vec4 toGlm(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline glm::quat toGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
// Both are column-major with the same element order.
inline glm::mat4 toGlm(const Matrix4x4& m) {
    glm::mat4 out;
    std::memcpy(&out[0][0], m.m, sizeof m.m);
    return out;
}

} // namespace engine
