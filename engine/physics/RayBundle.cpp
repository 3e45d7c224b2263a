#include "engine/physics/RayBundle.h"
#include "engine/physics/WatchedBroadphase.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// Rays per walk: one bit each in a node's mask.
constexpr size_t kRaysPerWalk = 32;
// How far past the rays' box a leaf can still pass one of them through rounding: far more than any rounding
// of the slab terms at city scale.
constexpr btScalar kRoundingReach = 0.01f;
// Moving leaves wider than this along x (m) are tested by every look instead of widening the stretch each must scan.
constexpr btScalar kWideLeaf = 16;

// Where a leaf comes in a depth-first walk that takes each node's second child first: its path from the root, one
// bit a level (1 for the first child, taken later), left-aligned so that keys sort in walk order. False past 64
// levels.
bool walk_order(const btDbvtNode* leaf, uint64_t& key) {
    uint64_t path = 0;
    int depth = 0;
    for (const btDbvtNode* n = leaf; n->parent; n = n->parent) {
        if (depth == 64) return false;
        path |= uint64_t(n->parent->childs[0] == n) << depth;
        ++depth;
    }
    key = depth ? path << (64 - depth) : 0;
    return true;
}

const btCollisionObject* object_of(const btDbvtNode* leaf) {
    return static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
}
} // namespace

bool FixedLeaves::current(const WatchedBroadphase& broadphase) {
    if (world != broadphase.serial()) return false;
    if (checked != broadphase.fixedVersion()) {
        if (broadphase.fixedChangedWithin(checked, lo, hi)) return false;
        checked = broadphase.fixedVersion();
    }
    return true;
}

void RayBundle::clear() {
    rays_.clear();
    exact_ = true;
}

size_t RayBundle::add(const btVector3& from, const btVector3& to) {
    Ray r;
    r.from = from;
    const btVector3 dir = (to - from).normalized();
#if defined(__SSE2__)
    // The three divisions side by side: each lane rounds as its own division would.
    const __m128 d = _mm_set_ps(1.0f, dir.z(), dir.y(), dir.x());
    const __m128 zero = _mm_cmpeq_ps(d, _mm_setzero_ps());
    const __m128 inverse = _mm_or_ps(_mm_and_ps(zero, _mm_set1_ps(BT_LARGE_FLOAT)),
                                     _mm_andnot_ps(zero, _mm_div_ps(_mm_set1_ps(1.0f), d)));
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, inverse);
    for (int i = 0; i < 3; ++i) {
        r.inverse[i] = lanes[i];
        r.signs[i] = r.inverse[i] < 0;
    }
#else
    for (int i = 0; i < 3; ++i) {
        r.inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        r.signs[i] = r.inverse[i] < 0;
    }
#endif
    r.lambda_max = dir.dot(to - from);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    if (rays_.empty()) {
        lo_ = lo;
        hi_ = hi;
    } else {
        lo_.setMin(lo);
        hi_.setMax(hi);
    }
    for (int i = 0; i < 3; ++i)
        exact_ = exact_ && std::isfinite(from[i]) && std::isfinite(to[i]) && std::isfinite(r.inverse[i]);
    exact_ = exact_ && std::isfinite(r.lambda_max);
    rays_.push_back(r);
    return rays_.size() - 1;
}

void RayBundle::cast(const btDbvtBroadphase& broadphase) {
    begin();
    for (size_t first = 0; first < rays_.size(); first += kRaysPerWalk) {
        const size_t count = std::min(kRaysPerWalk, rays_.size() - first);
        walk(broadphase.m_sets[0].m_root, first, count);
        walk(broadphase.m_sets[1].m_root, first, count);
    }
}

void MovingLeaves::update(const WatchedBroadphase& broadphase) {
    if (world == broadphase.serial() && version == broadphase.movingVersion()) return;
    world = broadphase.serial();
    version = broadphase.movingVersion();
    by_x.clear();
    wide.clear();
    reach = 0;
    // Ranked in the walk's order: the second child first.
    uint32_t rank = 0;
    stack_.clear();
    if (broadphase.m_sets[0].m_root) stack_.push_back(broadphase.m_sets[0].m_root);
    while (!stack_.empty()) {
        const btDbvtNode* node = stack_.back();
        stack_.pop_back();
        if (node->isinternal()) {
            __builtin_prefetch(node->childs[0]);   // taken after the second child's subtree
            stack_.push_back(node->childs[0]);
            stack_.push_back(node->childs[1]);
            continue;
        }
        const btScalar lo = node->volume.Mins().x(), width = node->volume.Maxs().x() - lo;
        // Not a number, or wide enough to stretch every look: tested each time.
        if (!(width <= kWideLeaf)) {
            wide.push_back({lo, rank++, node});
            continue;
        }
        by_x.push_back({lo, rank++, node});
        reach = std::max(reach, width);
    }
    std::sort(by_x.begin(), by_x.end(),
              [](const Leaf& a, const Leaf& b) { return a.lo_x < b.lo_x || (a.lo_x == b.lo_x && a.rank < b.rank); });
}

namespace {
bool meets(const btDbvtVolume& v, const btVector3& lo, const btVector3& hi) {
    return v.Mins().x() <= hi.x() && v.Maxs().x() >= lo.x() && v.Mins().y() <= hi.y() && v.Maxs().y() >= lo.y() &&
           v.Mins().z() <= hi.z() && v.Maxs().z() >= lo.z();
}
} // namespace

// A leaf that meets the box lies in the stretch whose least x is within the widest leaf's width of it.
template <class Visit>
static void each_near(const MovingLeaves& m, const btVector3& lo, const btVector3& hi, const Visit& visit) {
    const float first = lo.x() - m.reach - kRoundingReach;
    auto at = std::lower_bound(m.by_x.begin(), m.by_x.end(), first,
                               [](const MovingLeaves::Leaf& l, float x) { return l.lo_x < x; });
    for (; at != m.by_x.end() && at->lo_x <= hi.x(); ++at)
        if (meets(at->node->volume, lo, hi) && !visit(*at)) return;
    for (const MovingLeaves::Leaf& l : m.wide)
        if (meets(l.node->volume, lo, hi) && !visit(l)) return;
}

bool MovingLeaves::within(const btVector3& lo, const btVector3& hi, const btBroadphaseProxy* except) const {
    bool found = false;
    each_near(*this, lo, hi, [&](const Leaf& l) {
        found = l.node->data != except;
        return !found;
    });
    return found;
}

void RayBundle::cast(const WatchedBroadphase& broadphase, FixedLeaves& near, MovingLeaves& moving, btScalar margin) {
    if (rays_.size() > kRaysPerWalk || !exact_) {
        cast(broadphase);
        return;
    }
    begin();
    if (rays_.empty()) return;
    moving.update(broadphase);
    from_moving(moving);
    const btVector3 reach(kRoundingReach, kRoundingReach, kRoundingReach);
    const btVector3 lo = lo_ - reach, hi = hi_ + reach;
    const bool inside = lo.x() >= near.lo.x() && lo.y() >= near.lo.y() && lo.z() >= near.lo.z() &&
                        hi.x() <= near.hi.x() && hi.y() <= near.hi.y() && hi.z() <= near.hi.z();
    if (!inside || !near.current(broadphase)) {
        const btScalar wide = std::max(margin, kRoundingReach);
        near.lo = lo_ - btVector3(wide, wide, wide);
        near.hi = hi_ + btVector3(wide, wide, wide);
        gather(broadphase, near);
        near.world = broadphase.serial();
        near.version = broadphase.fixedVersion();
    }
    near.checked = broadphase.fixedVersion();
    if (!from_near(near)) walk(broadphase.m_sets[1].m_root, 0, rays_.size());
}

// Every fixed leaf whose box meets near's: a leaf a ray passes meets the rays' box, and so this one.
void RayBundle::gather(const btDbvtBroadphase& broadphase, FixedLeaves& near) {
    near.proxies.clear();
    const btDbvtVolume box = btDbvtVolume::FromMM(near.lo, near.hi);
    stack_.clear();
    if (broadphase.m_sets[1].m_root) stack_.push_back({broadphase.m_sets[1].m_root, 0});
    while (!stack_.empty()) {
        const btDbvtNode* node = stack_.back().first;
        stack_.pop_back();
        if (!Intersect(node->volume, box)) continue;
        if (node->isinternal()) {
            stack_.push_back({node->childs[0], 0});
            stack_.push_back({node->childs[1], 0});
        } else {
            near.proxies.push_back(static_cast<btDbvtProxy*>(node->data));
        }
    }
}

// A ray passes a leaf only if it passes every node above it (each holds the leaf's box, and the slab test only
// widens with the box), so the walk meets exactly the leaves whose own box the ray passes, in its depth-first order.
bool RayBundle::from_near(const FixedLeaves& near) {
    passed_.clear();
    const uint32_t all = rays_.size() == 32 ? ~0u : (1u << rays_.size()) - 1;
    uint32_t seen = 0;
    bool shared = false;
#if defined(__SSE2__)
    const QuadTerms quad = terms(0);
#endif
    for (btDbvtProxy* p : near.proxies) {
        // Gone back to the moving set since: the walk of that set met it.
        if (p->stage != btDbvtBroadphase::STAGECOUNT) continue;
#if defined(__SSE2__)
        const uint32_t rays = rays_.size() <= 4 ? test_quad(quad, *p->leaf, 0) : test_rays(*p->leaf, 0, rays_.size(), all);
#else
        const uint32_t rays = test_rays(*p->leaf, 0, rays_.size(), all);
#endif
        if (!rays) continue;
        shared = shared || (seen & rays);
        seen |= rays;
        passed_.push_back({0, p->leaf, rays});
    }
    if (shared)
        for (Passed& q : passed_)
            if (!walk_order(q.leaf, q.order)) return false;
    hand_out(shared);
    return true;
}

// A leaf a ray passes meets the box around every ray.
void RayBundle::from_moving(const MovingLeaves& moving) {
    passed_.clear();
    const uint32_t all = rays_.size() == 32 ? ~0u : (1u << rays_.size()) - 1;
    const btVector3 reach(kRoundingReach, kRoundingReach, kRoundingReach);
    const btVector3 lo = lo_ - reach, hi = hi_ + reach;
    uint32_t seen = 0;
    bool shared = false;
#if defined(__SSE2__)
    const QuadTerms quad = terms(0);
#endif
    each_near(moving, lo, hi, [&](const MovingLeaves::Leaf& l) {
#if defined(__SSE2__)
        const uint32_t rays = rays_.size() <= 4 ? test_quad(quad, *l.node, 0) : test_rays(*l.node, 0, rays_.size(), all);
#else
        const uint32_t rays = test_rays(*l.node, 0, rays_.size(), all);
#endif
        if (rays) {
            shared = shared || (seen & rays);
            seen |= rays;
            passed_.push_back({l.rank, l.node, rays});
        }
        return true;
    });
    hand_out(shared);
}

// A ray that meets two leaves or more needs them in the walk's order.
void RayBundle::hand_out(bool shared) {
    if (shared)
        std::sort(passed_.begin(), passed_.end(), [](const Passed& a, const Passed& b) { return a.order < b.order; });
    for (const Passed& q : passed_) {
        const btCollisionObject* object = object_of(q.leaf);
        for (uint32_t left = q.rays; left; left &= left - 1) found_[size_t(__builtin_ctz(left))].push_back(object);
    }
}

void RayBundle::begin() {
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
}

uint32_t RayBundle::test_rays(const btDbvtNode& node, size_t first, size_t count, uint32_t reached) const {
    uint32_t passed = 0;
    for (size_t group = 0; group * 4 < count; ++group) {
        const uint32_t lanes = (reached >> (group * 4)) & 0xFu;
        if (lanes) passed |= (test(node, (first / 4) + group) & lanes) << (group * 4);
    }
    return passed;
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
#if defined(__SSE2__)
    if (count <= 4 && exact_) {
        walk_quad(root, first / 4);
        return;
    }
#endif
    descend(root, first, count == 32 ? ~0u : (1u << count) - 1,
            [&](const btDbvtNode& node, uint32_t reached) { return test_rays(node, first, count, reached); });
}

template <class Test>
void RayBundle::descend(const btDbvtNode* root, size_t first, uint32_t rays, const Test& test) {
    stack_.clear();
    stack_.push_back({root, rays});
    while (!stack_.empty()) {
        const auto [node, reached] = stack_.back();
        stack_.pop_back();
        const uint32_t passed = test(*node, reached);
        if (!passed) continue;
        if (node->isinternal()) {
            // The walk is bound by loading nodes: the left child is taken after the right one's subtree.
            __builtin_prefetch(node->childs[0]);
            stack_.push_back({node->childs[0], passed});
            stack_.push_back({node->childs[1], passed});
            continue;
        }
        const btCollisionObject* object = object_of(node);
        for (uint32_t left = passed; left; left &= left - 1) found_[first + size_t(__builtin_ctz(left))].push_back(object);
    }
}

#if defined(__SSE2__)
namespace {
template <int A>
__m128 lane(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(A, A, A, A));
}
} // namespace

// The rays of one quad, their terms finite, against one node's box. With the box's corners in order, each axis'
// entry and exit are the smaller and the larger of its two crossings, and a ray passes where its latest entry
// comes no later than its earliest exit, before its end and past its start: btRayAabb2's answer, bit for bit, in
// fewer steps. A box out of order or not a number takes that test itself.
inline uint32_t RayBundle::test_quad(const QuadTerms& r, const btDbvtNode& node, size_t quad) const {
    const __m128 lo = _mm_load_ps(node.volume.Mins().m_floats);
    const __m128 hi = _mm_load_ps(node.volume.Maxs().m_floats);
    if (_mm_movemask_ps(_mm_cmpnle_ps(lo, hi)) & 7) return test(node, quad);
    auto crossings = [&](__m128 l, __m128 h, int a, __m128& enter, __m128& leave) {
        const __m128 ta = _mm_mul_ps(_mm_sub_ps(l, r.from[a]), r.inverse[a]);
        const __m128 tb = _mm_mul_ps(_mm_sub_ps(h, r.from[a]), r.inverse[a]);
        enter = _mm_min_ps(ta, tb);
        leave = _mm_max_ps(ta, tb);
    };
    __m128 enter, leave, e, l;
    crossings(lane<0>(lo), lane<0>(hi), 0, enter, leave);
    crossings(lane<1>(lo), lane<1>(hi), 1, e, l);
    enter = _mm_max_ps(enter, e);
    leave = _mm_min_ps(leave, l);
    crossings(lane<2>(lo), lane<2>(hi), 2, e, l);
    enter = _mm_max_ps(enter, e);
    leave = _mm_min_ps(leave, l);
    const __m128 pass = _mm_and_ps(_mm_cmple_ps(enter, leave),
                                   _mm_and_ps(_mm_cmplt_ps(enter, r.lambda_max), _mm_cmpgt_ps(leave, _mm_setzero_ps())));
    return uint32_t(_mm_movemask_ps(pass));
}

RayBundle::QuadTerms RayBundle::terms(size_t quad) const {
    const Quad& q = quads_[quad];
    QuadTerms r;
    for (int a = 0; a < 3; ++a) {
        r.from[a] = _mm_load_ps(q.from[a]);
        r.inverse[a] = _mm_load_ps(q.inverse[a]);
    }
    r.lambda_max = _mm_load_ps(q.lambda_max);
    return r;
}

// The walk above for the rays of one quad, their terms held in registers.
void RayBundle::walk_quad(const btDbvtNode* root, size_t quad) {
    const QuadTerms r = terms(quad);
    descend(root, quad * 4, 0xFu,
            [&](const btDbvtNode& node, uint32_t reached) { return test_quad(r, node, quad) & reached; });
}
#endif

} // namespace engine
