#include "engine/physics/WatchedBroadphase.h"

namespace engine {

namespace {
// One count for every broadphase, so a version seen in one world never passes for another's.
uint64_t version_clock = 0;
} // namespace

WatchedBroadphase::WatchedBroadphase() { bump(); }

void WatchedBroadphase::bump() { fixed_version_ = ++version_clock; }

void WatchedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    bump();
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void WatchedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The pass moves the next stage's proxies, those not updated for a whole round, into the fixed set.
    if (m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) bump();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

} // namespace engine
