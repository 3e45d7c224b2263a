#pragma once
// Bullet's tree broadphase, keeping where its fixed set (the tree of things at rest) gained or lost a leaf: the
// proxies moved there as they come to rest, those that leave it to move again, and those destroyed in it. A list
// of the fixed set's leaves near a spot stays complete, and every pointer in it alive, while no change since it
// was gathered meets its box.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

namespace engine {

class WatchedBroadphase : public btDbvtBroadphase {
public:
    WatchedBroadphase();
    // This broadphase among all made: a version from another never passes for one of this one's.
    uint64_t serial() const { return serial_; }
    // The latest change's version; versions only grow.
    uint64_t fixedVersion() const { return fixed_version_; }
    // True when a change after `version` may have met the box [lo, hi] (or is no longer kept to tell).
    bool fixedChangedWithin(uint64_t version, const btVector3& lo, const btVector3& hi) const;
    // Moves with every change of the moving set: a leaf made, destroyed or moved, or its tree reshaped.
    uint64_t movingVersion() const { return moving_version_; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    struct Change {
        uint64_t version;
        btVector3 lo, hi;
    };
    void changed(const btBroadphaseProxy& proxy);

    uint64_t serial_ = 0;
    uint64_t fixed_version_ = 0;
    uint64_t moving_version_ = 0;
    uint64_t forgotten_ = 0;   // changes up to this version are no longer kept
    std::vector<Change> changes_;
};

} // namespace engine
