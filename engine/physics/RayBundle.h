#pragma once
// Several rays down the broadphase's trees in one walk: each ray meets the same leaves, in the same order, as
// its own btDbvtBroadphase::rayTest would give, while the walk loads each tree node once and tests it against
// four rays at a time.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine {

class WatchedBroadphase;

// The fixed set's leaves within a box, kept by a caller whose rays stay in one place or move slowly (a car's
// wheels): while the rays stay inside the box and the set has neither gained nor lost a leaf there, the leaves are
// tested straight away instead of walking the tree down to them.
struct FixedLeaves {
    uint64_t world = 0;     // the broadphase's serial; 0: never gathered
    uint64_t version = 0;   // its fixed version when gathered
    uint64_t checked = 0;   // the version up to which its changes are known to miss the box
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    std::vector<btDbvtProxy*> proxies;

    // True when they were gathered from `broadphase` and no change in its fixed set since has met the box; the
    // changes so far are then taken as seen.
    bool current(const WatchedBroadphase& broadphase);
};

// The moving set's leaves in order of their boxes' least x, made again when the set has changed. Rays in one spot
// (a car's wheels) meet the few leaves of a short stretch of it instead of walking its tree down from the root.
struct MovingLeaves {
    struct Leaf {
        float lo_x;
        uint32_t rank;   // its place in the tree walk's order
        const btDbvtNode* node;
    };
    uint64_t world = 0;     // the broadphase's serial; 0: never made
    uint64_t version = 0;   // its moving version then
    std::vector<Leaf> by_x;   // no wider than `reach` along x
    std::vector<Leaf> wide;   // the rest, tested by every look
    float reach = 0;

    // Made again unless made from `broadphase` as it stands.
    void update(const WatchedBroadphase& broadphase);
    // True when a leaf other than `except`'s has a box that meets [lo, hi].
    bool within(const btVector3& lo, const btVector3& hi, const btBroadphaseProxy* except) const;

private:
    std::vector<const btDbvtNode*> stack_;
};

class RayBundle {
public:
    void clear();
    // Adds the segment from -> to; returns its index.
    size_t add(const btVector3& from, const btVector3& to);
    size_t size() const { return rays_.size(); }
    // The box around every ray added since the last clear.
    const btVector3& lo() const { return lo_; }
    const btVector3& hi() const { return hi_; }
    // Fills every ray's candidates: the dynamic tree's leaves, then the static tree's, depth first.
    void cast(const btDbvtBroadphase& broadphase);
    // The same candidates, with the fixed set's leaves taken from `near`, gathered again (around the rays, `margin`
    // wider each way) when the rays leave its box or the set has changed, and the moving set's from `moving`.
    void cast(const WatchedBroadphase& broadphase, FixedLeaves& near, MovingLeaves& moving, btScalar margin);
    const std::vector<const btCollisionObject*>& candidates(size_t ray) const { return found_[ray]; }

    // What btDbvtBroadphase::rayTest derives from a segment for its slab tests.
    struct Ray {
        btVector3 from, inverse;
        unsigned signs[3];
        btScalar lambda_max;
    };
    // Four rays side by side, one per lane; lanes past the last ray never pass.
    struct alignas(16) Quad {
        float from[3][4], inverse[3][4], lambda_max[4];
        uint32_t far_is_min[3][4];   // all ones where the ray runs toward the axis' minus side
    };

private:
    void begin();
    void walk(const btDbvtNode* root, size_t first, size_t count);
    // Depth first from `root`, `rays` (bits from `first`) at the start; `test` gives the rays that pass a node.
    template <class Test>
    void descend(const btDbvtNode* root, size_t first, uint32_t rays, const Test& test);
    uint32_t test(const btDbvtNode& node, size_t quad) const;
#if defined(__SSE2__)
    struct QuadTerms {
        __m128 from[3], inverse[3], lambda_max;
    };
    QuadTerms terms(size_t quad) const;
    uint32_t test_quad(const QuadTerms& r, const btDbvtNode& node, size_t quad) const;
    void walk_quad(const btDbvtNode* root, size_t quad);
#endif
    // The rays of [first, first + count) among `reached` that pass the node's box, as bits from `first`.
    uint32_t test_rays(const btDbvtNode& node, size_t first, size_t count, uint32_t reached) const;
    // The fixed set's candidates from `near`; false (nothing added) when they cannot be put in the tree's order.
    bool from_near(const FixedLeaves& near);
    void from_moving(const MovingLeaves& moving);
    // The passed leaves in walk order, into each ray's candidates.
    void hand_out(bool shared);
    void gather(const btDbvtBroadphase& broadphase, FixedLeaves& near);

    std::vector<Ray> rays_;
    std::vector<Quad> quads_;
    std::vector<std::vector<const btCollisionObject*>> found_;
    std::vector<std::pair<const btDbvtNode*, uint32_t>> stack_;   // node and the rays that reached it
    btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};   // the box around every ray's segment
    bool exact_ = true;                     // every ray's slab terms finite: containment decides its leaves
    struct Passed {
        uint64_t order;   // sorts in walk order
        const btDbvtNode* leaf;
        uint32_t rays;
    };
    std::vector<Passed> passed_;
};

} // namespace engine
