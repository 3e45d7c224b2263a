#pragma once
// Detour's crowd over the navigation mesh: the enabled agents, one query filter per area mask in use, and the
// avoidance settings by quality.
#include <map>
#include <vector>

#include "engine/core/Handle.h"

class dtCrowd;
class dtNavMesh;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;

class NavCrowd {
public:
    static constexpr int kMaxAgents = 512;
    static constexpr float kMaxAgentRadius = 2.0f;

    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Starts the crowd afresh on `mesh` (its refs went stale) and puts every enlisted agent back.
    void attach(dtNavMesh* mesh);
    // Forgets every agent (World::reset).
    void clear();
    // One step: agents push their settings, the crowd moves them, agents take the result.
    void update(float dt);

    dtCrowd* crowd() { return crowd_; }
    // The crowd filter index for an area mask; masks share the 16 filters Detour has.
    int filter_index(int areaMask);
    const dtQueryFilter* filter(int areaMask);

    void enlist(NavMeshAgent* a);
    void dismiss(NavMeshAgent* a);
    int enlisted() const { return int(agents_.size()); }

private:
    void setup_filters_and_avoidance();
    dtCrowd* crowd_ = nullptr;
    dtNavMesh* mesh_ = nullptr;
    std::map<int, int> filters_;   // area mask -> filter index
    std::vector<Ref<NavMeshAgent>> agents_;
};

} // namespace engine
