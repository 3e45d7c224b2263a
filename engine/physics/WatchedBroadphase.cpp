#include "engine/physics/WatchedBroadphase.h"

#include <cstddef>
#include <iterator>

namespace engine {

namespace {
// One count for every broadphase, so that versions never repeat.
uint64_t version_clock = 0;
// Changes kept to answer from; a list older than the oldest kept is gathered again. A busy step stages tens.
constexpr size_t kKeptChanges = 4096;

// Corners alike; their fourth lane is never set with care.
bool same(const btVector3& a, const btVector3& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }
} // namespace

WatchedBroadphase::WatchedBroadphase() : serial_(++version_clock) {
    fixed_version_ = serial_;
    moving_version_ = serial_;
    forgotten_ = serial_;
}

void WatchedBroadphase::changed(const btBroadphaseProxy& proxy) {
    if (changes_.size() >= kKeptChanges) {
        const size_t drop = changes_.size() / 2;
        forgotten_ = changes_[drop - 1].version;
        changes_.erase(changes_.begin(), changes_.begin() + std::ptrdiff_t(drop));
    }
    fixed_version_ = ++version_clock;
    changes_.push_back({fixed_version_, proxy.m_aabbMin, proxy.m_aabbMax});
}

bool WatchedBroadphase::fixedChangedWithin(uint64_t version, const btVector3& lo, const btVector3& hi) const {
    if (version < forgotten_) return true;
    for (auto c = changes_.rbegin(); c != changes_.rend() && c->version > version; ++c)
        if (TestAabbAgainstAabb2(c->lo, c->hi, lo, hi)) return true;
    return false;
}

btBroadphaseProxy* WatchedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    moving_version_ = ++version_clock;
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                         collisionFilterMask, dispatcher);
}

void WatchedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) changed(*proxy);
    moving_version_ = ++version_clock;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void WatchedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The pass moves the next stage's proxies, those not updated for a whole round, into the fixed set.
    for (const btDbvtProxy* p = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; p; p = p->links[1]) changed(*p);
    // It also reshapes the moving tree a little every time.
    moving_version_ = ++version_clock;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void WatchedBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // Bullet refreshes the box of everything awake, the triggers kept awake at rest too. A box that has not moved
    // keeps its proxy where it is, so that a resting one still settles into the fixed set: no pair is lost, since
    // an unmoved box meets nothing it did not meet before.
    if (same(proxy->m_aabbMin, aabbMin) && same(proxy->m_aabbMax, aabbMax)) return;
    if (proxy->stage == STAGECOUNT) changed(*proxy);
    moving_version_ = ++version_clock;
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
}

} // namespace engine
