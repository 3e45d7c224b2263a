/*
 * Carries a box through a matrix without visiting its eight corners.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::transformed(const glm::mat4& m) const {
    Bounds out;
    out.center = glm::vec3(m * glm::vec4(center, 1.0f));
    // Absolute values stop terms cancelling: half-extents 1 turned 45 degrees give 0.707 + 0.707 =
    // 1.414.
    for (int row = 0; row < 3; ++row)
        out.extents[row] = std::abs(m[0][row]) * extents.x + std::abs(m[1][row]) * extents.y +
                           std::abs(m[2][row]) * extents.z;
    return out;
}

} // namespace engine
