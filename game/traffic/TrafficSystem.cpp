#include "game/traffic/TrafficSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace {

// Segments this long or shorter get no spawn point: a car would not fit between the junctions.
constexpr float kMinSpawnSegment = 20.0f;

// Shows `childName` below every scene object called `name` exactly when `on`.
void show_marks(std::string_view name, std::string_view childName, bool on) {
    for (Transform* t : World::get().find_all<Transform>())
        if (t->gameObject()->name == name)
            if (Transform* child = t->Find(childName)) child->gameObject()->SetActive(on);
}

} // namespace

void TrafficSystem::WpData::resize(size_t n) {
    tsActive.assign(n, false);
    tf01.assign(n, Vector3::zero());
    tsParent.assign(n, Ref<WaypointsContainer>());
    tsOneway.assign(n, false);
    tsOnewayDoubleLine.assign(n, false);
    tsSide.assign(n, 0);
}

void TrafficSystem::WpData::reflect(Reflect& r) {
    r.field("tf01", tf01);
    r.field("tsParent", tsParent);
    r.field("tsSide", tsSide);
}

void TrafficSystem::WpDataSpawn::reflect(Reflect& r) {
    r.field("position", position);
    r.field("rotation", rotation);
    r.field("locateZ", locateZ);
    r.field("side", side);
    r.field("node", node);
    r.field("wayScript", wayScript);
}

void TrafficSystem::Awake() {
    if (Instance && Instance.get() != this) {
        Destroy(this);
        return;
    }
    Instance = this;
    Log::info("Traffic Instance Created");
}

// Every way of the scene in creation order; those already on their way out (an emptied way) are gone for the graph.
std::vector<WaypointsContainer*> TrafficSystem::ways() {
    std::vector<WaypointsContainer*> out;
    for (WaypointsContainer* w : World::get().find_all<WaypointsContainer>())
        if (!w->gameObject()->destroying()) out.push_back(w);
    return out;
}

void TrafficSystem::SetUp_TrafficSystem() {
    Initialize_TrafficSystem(trafficLightHand);
    Log::info("Traffic Set Up Completed");
}

void TrafficSystem::Initialize_TrafficSystem(int right_Hand) {
    if (maxVehiclesWithPlayer == 0) {
        Log::error("You need to set the maximum number of vehicles in the Traffic System");
        return;
    }
    DestroyEmpty_WayPoints();
    UpdateAllWayPoints();
    trafficLightHand = right_Hand;
    DeffineDirection(right_Hand);

    wpDataSpawn.clear();
    for (WaypointsContainer* w : ways()) {
        const int n = int(w->waypoints.size());
        if (w->bloked || n < 2) continue;
        std::vector<int> sides{0, 1};
        if (w->singleLine()) sides = {right_Hand == 0 ? 1 : 0};
        for (int side : sides)
            for (int idx = 0; idx + 1 < n; ++idx) {
                const float a = Vector3::Distance(w->Node(side, idx, 0), w->Node(side, idx + 1, 0));
                if (a > kMinSpawnSegment) PlaceSpawnPoint(*w, side, idx, a * 0.5f);
            }
    }
}

void TrafficSystem::DestroyEmpty_WayPoints() {
    for (WaypointsContainer* w : ways())
        if (w->transform()->childCount() == 0) Destroy(w->gameObject());
}

void TrafficSystem::UpdateAllWayPoints() {
    const std::vector<WaypointsContainer*> all = ways();
    for (WaypointsContainer* w : all) {
        w->ResetWay();
        w->GetWaypoints();
    }
    GetWpData();
    std::vector<WaypointsContainer*> linked;
    for (WaypointsContainer* w : all)
        if (w->waypoints.size() > 1) {
            w->wpData = wpData;
            linked.push_back(w);
        }
    // Direct continuations first, everywhere: junction exits leave out the ends they claimed.
    for (WaypointsContainer* w : linked) w->NextWaysCloseOnly();
    for (WaypointsContainer* w : linked) w->NextWays();
}

void TrafficSystem::GetWpData() {
    if (!wpData) wpData = std::make_shared<WpData>();
    WpData& t = *wpData;
    const std::vector<WaypointsContainer*> all = ways();
    t.resize(all.size() * 2);
    for (size_t i = 0; i < all.size(); ++i) {
        WaypointsContainer* w = all[i];
        if (w->waypoints.size() < 2) continue;
        for (int side : {0, 1}) {
            if (side == 0 && w->singleLine()) continue;
            const size_t k = 2 * i + size_t(side);
            t.tsActive[k] = true;
            t.tf01[k] = w->Node(side, 0, 0);
            t.tsParent[k] = w;
            t.tsOneway[k] = w->oneway;
            t.tsOnewayDoubleLine[k] = w->oneway && w->doubleLine;
            t.tsSide[k] = side;
        }
    }
}

void TrafficSystem::DeffineDirection(int hand_Right) {
    trafficLightHand = hand_Right;
    for (WaypointsContainer* w : ways()) w->InvertNodesDirection(trafficLightHand);
    show_marks("Road-Mark", "RoadMark", trafficLightHand == 0);
    show_marks("Road-Mark-Rev", "RoadMarkRev", trafficLightHand != 0);
    UpdateAllWayPoints();
}

void TrafficSystem::PlaceSpawnPoint(WaypointsContainer& f, int side, int node, float locate) {
    WpDataSpawn p;
    p.locateZ = locate;
    p.position = f.AvanceNode(side, node, locate);
    p.rotation = f.NodeRotation(side, node);
    p.wayScript = &f;
    p.side = side;
    p.node = node;
    wpDataSpawn.push_back(p);
}

void TrafficSystem::reflect(Reflect& r) {
    r.field("trafficLightHand", trafficLightHand);
    r.field("maxVehiclesWithPlayer", maxVehiclesWithPlayer);
    r.field("rayCastLayer", rayCastLayer);
    r.field("wpData", wpData);
    r.field("wpDataSpawn", wpDataSpawn);
    r.method("SetUp_TrafficSystem", &TrafficSystem::SetUp_TrafficSystem);
    r.method("Initialize_TrafficSystem", &TrafficSystem::Initialize_TrafficSystem);
    r.method("DestroyEmpty_WayPoints", &TrafficSystem::DestroyEmpty_WayPoints);
    r.method("UpdateAllWayPoints", &TrafficSystem::UpdateAllWayPoints);
    r.method("GetWpData", &TrafficSystem::GetWpData);
    r.method("DeffineDirection", &TrafficSystem::DeffineDirection);
}
