#include "engine/render/BoxOccluders.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {
// A hidden point must lie this far behind the box's surface (metres), plus the depth buffer's step at that
// distance many times over: 24 bits over a 0.3 m near plane step by about d * d / 5e6 at distance d.
constexpr float kMargin = 0.05f;
constexpr float kDepthSlack = 4e-6f;
// The box must stand this many near-plane distances in front of the camera, so none of it is clipped away.
constexpr float kNearFactor = 1.5f;

std::array<glm::vec3, 8> corners(const glm::vec3& lo, const glm::vec3& hi) {
    std::array<glm::vec3, 8> c;
    for (int i = 0; i < 8; ++i) c[size_t(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    return c;
}

// Whether the segment from `e` to `p` reaches the box [lo, hi].
bool reaches(const glm::vec3& e, const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int a = 0; a < 3; ++a) {
        const float d = p[a] - e[a];
        if (d == 0.0f) {
            if (e[a] < lo[a] || e[a] > hi[a]) return false;
            continue;
        }
        float ta = (lo[a] - e[a]) / d, tb = (hi[a] - e[a]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}
} // namespace

void BoxOccluders::begin(const glm::vec3& eye, const glm::vec3& forward, float nearClip) {
    eye_ = eye;
    forward_ = forward;
    nearClip_ = nearClip;
    offered_.clear();
    kept_.clear();
}

void BoxOccluders::offer(const Bounds& localBox, const glm::mat4& model, int id) {
    const glm::mat3 linear(model);
    if (!(glm::determinant(linear) > 0.0f)) return;
    float farthest = 0.0f;
    for (const glm::vec3& c : corners(localBox.min(), localBox.max())) {
        const glm::vec3 w = glm::vec3(model * glm::vec4(c, 1.0f)) - eye_;
        if (!(glm::dot(w, forward_) > nearClip_ * kNearFactor)) return;
        farthest = std::max(farthest, glm::length(w));
    }
    const float margin = kMargin + kDepthSlack * farthest * farthest;
    Box b;
    b.lo = localBox.min();
    b.hi = localBox.max();
    for (int a = 0; a < 3; ++a) {
        const float inLocal = margin / glm::length(linear[a]);
        b.lo[a] += inLocal;
        b.hi[a] -= inLocal;
        if (!(b.lo[a] < b.hi[a])) return;
    }
    b.toLocal = glm::inverse(model);
    b.eye = glm::vec3(b.toLocal * glm::vec4(eye_, 1.0f));
    const glm::vec3 size = linear * (localBox.extents * 2.0f);
    const glm::vec3 toCenter = glm::vec3(model * glm::vec4(localBox.center, 1.0f)) - eye_;
    b.score = glm::dot(size, size) / std::max(glm::dot(toCenter, toCenter), 1e-6f);
    b.id = id;
    offered_.push_back(b);
}

void BoxOccluders::select() {
    const size_t n = std::min(offered_.size(), kMaxOccluders);
    // Ties broken by the order of the offers, so the same scene keeps the same boxes.
    std::partial_sort(offered_.begin(), offered_.begin() + std::ptrdiff_t(n), offered_.end(),
                      [](const Box& a, const Box& b) { return a.score > b.score || (a.score == b.score && a.id < b.id); });
    kept_.assign(offered_.begin(), offered_.begin() + std::ptrdiff_t(n));
}

bool BoxOccluders::hides(const Bounds& worldBox, int id) const {
    const std::array<glm::vec3, 8> points = corners(worldBox.min(), worldBox.max());
    for (const Box& b : kept_) {
        if (b.id == id) continue;
        bool all = true;
        for (const glm::vec3& p : points)
            if (!reaches(b.eye, glm::vec3(b.toLocal * glm::vec4(p, 1.0f)), b.lo, b.hi)) {
                all = false;
                break;
            }
        if (all) return true;
    }
    return false;
}

} // namespace engine
