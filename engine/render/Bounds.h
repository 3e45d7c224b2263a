#pragma once
// An axis-aligned box given by its centre and half-extents, for culling and mesh extents.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size on each axis

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    // The box around this one after `m` (rotated boxes grow to stay axis-aligned).
    Bounds transformed(const glm::mat4& m) const;
};

} // namespace engine
