#pragma once
// The six planes of a camera's view volume, to skip drawing what it cannot see; needs no GL.
#include "engine/render/Bounds.h"
#include "engine/render/RenderCamera.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Frustum {
public:
    Frustum() = default;
    // From a projection × view matrix into OpenGL clip space (as RenderCamera::viewProjection gives).
    explicit Frustum(const glm::mat4& viewProjection);
    static Frustum fromCamera(const RenderCamera& camera, int targetWidth, int targetHeight);

    // True when the box may be visible (conservative: boxes near a corner outside can pass). Inline: the
    // visibility pass asks it of every renderer every frame.
    bool intersects(const Bounds& b) const {
        for (const glm::vec4& p : planes_) {
            const glm::vec3 n(p);
            const float reach =
                std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
            if (glm::dot(n, b.center) + p.w < -reach) return false;
        }
        return true;
    }
    bool intersects(const glm::vec3& center, float radius) const;
    bool contains(const glm::vec3& point) const { return intersects(point, 0.0f); }

private:
    std::array<glm::vec4, 6> planes_{};  // (normal, d), normal pointing inside
};

} // namespace engine
