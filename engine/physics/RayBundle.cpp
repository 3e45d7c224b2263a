#include "engine/physics/RayBundle.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// Rays per walk: one bit each in a node's mask.
constexpr size_t kRaysPerWalk = 32;
} // namespace

void RayBundle::clear() { rays_.clear(); }

size_t RayBundle::add(const btVector3& from, const btVector3& to) {
    Ray r;
    r.from = from;
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        r.inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        r.signs[i] = r.inverse[i] < 0;
    }
    r.lambda_max = dir.dot(to - from);
    rays_.push_back(r);
    return rays_.size() - 1;
}

void RayBundle::cast(const btDbvtBroadphase& broadphase) {
    if (found_.size() < rays_.size()) found_.resize(rays_.size());
    for (size_t i = 0; i < rays_.size(); ++i) found_[i].clear();
    quads_.assign((rays_.size() + 3) / 4, Quad{});
    for (size_t i = 0; i < quads_.size() * 4; ++i) {
        Quad& q = quads_[i / 4];
        const size_t lane = i % 4;
        if (i >= rays_.size()) {
            q.lambda_max[lane] = -std::numeric_limits<float>::infinity();
            continue;
        }
        const Ray& r = rays_[i];
        for (int a = 0; a < 3; ++a) {
            q.from[a][lane] = r.from[a];
            q.inverse[a][lane] = r.inverse[a];
            q.far_is_min[a][lane] = r.signs[a] ? ~0u : 0u;
        }
        q.lambda_max[lane] = r.lambda_max;
    }
    for (size_t first = 0; first < rays_.size(); first += kRaysPerWalk) {
        const size_t count = std::min(kRaysPerWalk, rays_.size() - first);
        walk(broadphase.m_sets[0].m_root, first, count);
        walk(broadphase.m_sets[1].m_root, first, count);
    }
}

// btRayAabb2 for the four rays of a quad against one node's box, as lane bits. Each lane takes the same
// subtractions, products and comparisons in the same order as the scalar test, so it passes exactly when
// that test would (NaN included: a comparison with NaN is false in both).
inline uint32_t RayBundle::test(const btDbvtNode& node, size_t quad) const {
    const Quad& q = quads_[quad];
    const btVector3& lo = node.volume.Mins();
    const btVector3& hi = node.volume.Maxs();
#if defined(__SSE2__)
    auto pick = [](__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); };
    __m128 t0[3], t1[3];
    for (int a = 0; a < 3; ++a) {
        const __m128 mn = _mm_set1_ps(lo[a]), mx = _mm_set1_ps(hi[a]);
        const __m128 flip = _mm_load_ps(reinterpret_cast<const float*>(q.far_is_min[a]));
        const __m128 from = _mm_load_ps(q.from[a]), inv = _mm_load_ps(q.inverse[a]);
        t0[a] = _mm_mul_ps(_mm_sub_ps(pick(flip, mx, mn), from), inv);   // bounds[sign]
        t1[a] = _mm_mul_ps(_mm_sub_ps(pick(flip, mn, mx), from), inv);   // bounds[1 - sign]
    }
    __m128 fail = _mm_or_ps(_mm_cmpgt_ps(t0[0], t1[1]), _mm_cmpgt_ps(t0[1], t1[0]));
    __m128 tmin = pick(_mm_cmpgt_ps(t0[1], t0[0]), t0[1], t0[0]);
    __m128 tmax = pick(_mm_cmplt_ps(t1[1], t1[0]), t1[1], t1[0]);
    fail = _mm_or_ps(fail, _mm_or_ps(_mm_cmpgt_ps(tmin, t1[2]), _mm_cmpgt_ps(t0[2], tmax)));
    tmin = pick(_mm_cmpgt_ps(t0[2], tmin), t0[2], tmin);
    tmax = pick(_mm_cmplt_ps(t1[2], tmax), t1[2], tmax);
    const __m128 pass = _mm_and_ps(_mm_cmplt_ps(tmin, _mm_load_ps(q.lambda_max)), _mm_cmpgt_ps(tmax, _mm_setzero_ps()));
    return uint32_t(_mm_movemask_ps(_mm_andnot_ps(fail, pass)));
#else
    const btVector3 bounds[2] = {lo, hi};
    uint32_t bits = 0;
    for (size_t lane = 0; lane < 4 && quad * 4 + lane < rays_.size(); ++lane) {
        const Ray& r = rays_[quad * 4 + lane];
        btScalar tmin = 1;
        if (btRayAabb2(r.from, r.inverse, r.signs, bounds, tmin, 0, r.lambda_max)) bits |= 1u << lane;
    }
    return bits;
#endif
}

// The tree walk of btDbvt::rayTestInternal with every ray's own test at every node it reaches: a ray goes
// down only where it passed, and the children are taken from the same stack order, so each ray's leaves
// come out exactly as its own walk would give them.
void RayBundle::walk(const btDbvtNode* root, size_t first, size_t count) {
    if (!root) return;
    stack_.clear();
    stack_.push_back({root, count == 32 ? ~0u : (1u << count) - 1});
    while (!stack_.empty()) {
        const auto [node, reached] = stack_.back();
        stack_.pop_back();
        uint32_t passed = 0;
        for (size_t group = 0; group * 4 < count; ++group) {
            const uint32_t lanes = (reached >> (group * 4)) & 0xFu;
            if (lanes) passed |= (test(*node, (first / 4) + group) & lanes) << (group * 4);
        }
        if (!passed) continue;
        if (node->isinternal()) {
            // The walk is bound by loading nodes: the left child is taken after the right one's subtree.
            __builtin_prefetch(node->childs[0]);
            stack_.push_back({node->childs[0], passed});
            stack_.push_back({node->childs[1], passed});
            continue;
        }
        const auto* object = static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
        for (uint32_t left = passed; left; left &= left - 1) found_[first + size_t(__builtin_ctz(left))].push_back(object);
    }
}

} // namespace engine
