/*
 * Records an object's path as timestamped points, adding at the tail and expiring from the front.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void TrailRenderer::OnEnable() {
    // Drops points from an earlier enabled spell, so no ribbon spans the gap.
    points_.clear();
    points_.push_back({transform()->position(), Time::time});
}

Vector3 TrailRenderer::head() const { return transform()->position(); }

void TrailRenderer::LateUpdate() {
    const float now = Time::time;
    const Vector3 here = transform()->position();
    if (points_.empty() || (here - points_.back().position).magnitude() >= minVertexDistance) {
        points_.push_back({here, now});
    }
    // Points are stored oldest first, so the scan can stop at the first one still alive.
    size_t old = 0;
    while (old < points_.size() && now - points_[old].bornAt > time) ++old;
    points_.erase(points_.begin(), points_.begin() + long(old));
    // Still for a whole lifetime: nothing is left to draw.
    if (autodestruct && points_.empty()) Destroy(gameObject());
}

} // namespace engine
