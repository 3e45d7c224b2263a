#pragma once
// Bullet's tree broadphase, counting the events that can give its fixed set (the tree of things at rest) a leaf it
// did not have: the proxies moved there as they come to rest, and proxies destroyed (their memory may come back as
// new ones). A list of the fixed set's leaves near a spot stays complete while the count stands still.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>

namespace engine {

class WatchedBroadphase : public btDbvtBroadphase {
public:
    WatchedBroadphase();
    // Moves on every such event; never repeats, not even for another broadphase.
    uint64_t fixedVersion() const { return fixed_version_; }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

private:
    void bump();
    uint64_t fixed_version_ = 0;
};

} // namespace engine
