#pragma once
// Several rays down the broadphase's trees in one walk: each ray meets the same leaves, in the same order, as
// its own btDbvtBroadphase::rayTest would give, while the walk loads each tree node once and tests it against
// four rays at a time.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>
#include <vector>

namespace engine {

class RayBundle {
public:
    void clear();
    // Adds the segment from -> to; returns its index.
    size_t add(const btVector3& from, const btVector3& to);
    size_t size() const { return rays_.size(); }
    // Fills every ray's candidates: the dynamic tree's leaves, then the static tree's, depth first.
    void cast(const btDbvtBroadphase& broadphase);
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
    void walk(const btDbvtNode* root, size_t first, size_t count);
    uint32_t test(const btDbvtNode& node, size_t quad) const;

    std::vector<Ray> rays_;
    std::vector<Quad> quads_;
    std::vector<std::vector<const btCollisionObject*>> found_;
    std::vector<std::pair<const btDbvtNode*, uint32_t>> stack_;   // node and the rays that reached it
};

} // namespace engine
