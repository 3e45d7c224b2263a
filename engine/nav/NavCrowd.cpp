/*
 * Steps the enlisted agents through Detour's crowd simulation. The constructor only allocates the
 * crowd; attach initialises it for a mesh, so it must come before stepping. Each update lets
 * agents prepare, runs Detour once, then lets them read the outcome. Area masks are given filter
 * slots on first use and keep them until clear.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

NavCrowd::NavCrowd() : crowd_(dtAllocCrowd()) {}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

void NavCrowd::setup_filters_and_avoidance() {
    dtObstacleAvoidanceParams p;
    // Starts from the crowd's existing profile 0, so fields not set below keep their values.
    std::memcpy(&p, crowd_->getObstacleAvoidanceParams(0), sizeof p);
    // Low, medium, good and high quality: more sample rings and depth cost more time.
    const unsigned char divs[] = {5, 5, 7, 7}, rings[] = {2, 2, 2, 3}, depth[] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    for (auto [mask, index] : filters_) {
        dtQueryFilter* f = crowd_->getEditableFilter(index);
        f->setIncludeFlags((unsigned short)(mask & 0xffff));
        f->setExcludeFlags(0);
    }
}

void NavCrowd::attach(dtNavMesh* mesh) {
    mesh_ = mesh;
    crowd_->init(kMaxAgents, kMaxAgentRadius, mesh);
    setup_filters_and_avoidance();
    // Loops over a copy, so the list may change while agents rejoin.
    std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (const Ref<NavMeshAgent>& a : agents)
        if (a) a->rejoin();
}

void NavCrowd::clear() {
    agents_.clear();
    filters_.clear();
}

int NavCrowd::filter_index(int areaMask) {
    if (auto it = filters_.find(areaMask); it != filters_.end()) return it->second;
    // Slots are handed out in order and never removed singly, so the map's size is the next free
    // index.
    int index = int(filters_.size());
    if (index >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::error("NavMesh: more area masks in use than the crowd has filters; using the first");
        return 0;
    }
    filters_.emplace(areaMask, index);
    dtQueryFilter* f = crowd_->getEditableFilter(index);
    // Detour's polygon flags are 16 bits wide, so only the low 16 bits of the mask take part.
    f->setIncludeFlags((unsigned short)(areaMask & 0xffff));
    f->setExcludeFlags(0);
    return index;
}

const dtQueryFilter* NavCrowd::filter(int areaMask) { return crowd_->getFilter(filter_index(areaMask)); }

void NavCrowd::enlist(NavMeshAgent* a) {
    Ref<NavMeshAgent> r(a);
    // Enlisting twice has no further effect, so an agent is stepped once per update.
    if (std::find(agents_.begin(), agents_.end(), r) == agents_.end()) agents_.push_back(r);
}

void NavCrowd::dismiss(NavMeshAgent* a) {
    Ref<NavMeshAgent> r(a);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), r), agents_.end());
}

void NavCrowd::update(float dt) {
    // Destroyed agents never said goodbye (World::reset, teardown): drop their handles.
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(), [](const Ref<NavMeshAgent>& a) { return !a; }),
                  agents_.end());
    // With no time to simulate, neither agent callback runs.
    if (dt <= 0 || agents_.empty()) return;
    std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (const Ref<NavMeshAgent>& a : agents)
        if (a) a->before_step();
    // Runs between the two loops because Detour must see the settings agents push first, and
    // after_step needs the moved state. Both loops test the handle again, since an agent may be
    // gone by then.
    crowd_->update(dt, nullptr);
    for (const Ref<NavMeshAgent>& a : agents)
        if (a) a->after_step(dt);
}

} // namespace engine
