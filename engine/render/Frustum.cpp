/*
 * Extracts the six clip planes from a view-projection matrix and tests spheres against them.
 */
#include "engine/render/Frustum.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the clip matrix; each plane is w ± x, w ± y, w ± z >= 0.
    glm::vec4 row[4];
    // glm indexes columns first, so a row is gathered across the four columns.
    for (int r = 0; r < 4; ++r) row[r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    planes_ = {row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        // With unit normals the plane equation gives true distance, which can be compared with a
        // radius.
        if (len > 0.0f) p /= len;
    }
}

Frustum Frustum::fromCamera(const RenderCamera& camera, int targetWidth, int targetHeight) {
    return Frustum(camera.viewProjection(targetWidth, targetHeight));
}

bool Frustum::intersects(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    // A sphere that straddles a plane passes.
    return true;
}

} // namespace engine
