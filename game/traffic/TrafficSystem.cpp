/*
 * Fills the streets around the player with cars, in two stages that share wpDataSpawn. Set-up
 * drops empty ways, rebuilds the links between ways, applies the driving hand and lays spawn
 * points on the longer lane segments. At run time a repeating pass walks those points and puts a
 * car on those that are in range, out of sight and clear, reusing pooled cars before making new
 * ones. nVehicles only rises during a pass, so the cap depends on it being lowered when a car
 * leaves the road.
 */
#include "game/traffic/TrafficSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/population/AIManager.h"
#include "game/traffic/TFShiftHand2.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace {

// Segments this long or shorter get no spawn point: a car would not fit between the junctions.
constexpr float kMinSpawnSegment = 20.0f;

// Pooled cars come back this far above their spawn point.
constexpr float kPoolDrop = 0.1f;

// Anything but a trigger volume on the line: stop and job volumes hide nothing.
bool blocked(Vector3 from, Vector3 to) {
    return Physics::Linecast(from, to, Physics::AllLayers, QueryTriggerInteraction::Ignore);
}

// The way's road is there: the way exists and the world scene its ground belongs to is loaded.
bool road_there(const WaypointsContainer* w) {
    return w && !w->gameObject()->destroying() && (w->groundScene.empty() || SceneManager::IsLoaded(w->groundScene));
}

// Shows `childName` below every scene object called `name` exactly when `on`.
void show_marks(std::string_view name, std::string_view childName, bool on) {
    for (Transform* t : World::get().find_all<Transform>())
        if (t->gameObject()->name == name)
            if (Transform* child = t->Find(childName)) child->gameObject()->SetActive(on);
}

} // namespace

void TrafficSystem::WpData::resize(size_t n) {
    // assign overwrites old entries as well as sizing the arrays, so a slot that GetWpData skips
    // reads as inactive. All six arrays must keep the same length, because size() looks at
    // tsActive alone.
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

void TrafficSystem::Start() {
    if (!player && AIManager::Instance) player = AIManager::Instance->player;
    nVehicles = 0;
    invoke_repeating("LoadTraffic_Cars", 0, kPassInterval, [this] { LoadTraffic_Cars(); });
    Log::info("Traffic Started");
}

bool TrafficSystem::InTheFieldOfVision(Vector3 source, Vector3 target) {
    for (float lift : {4.0f, 1.0f}) {
        const Vector3 up{0, lift, 0};
        if (!blocked(source + up, target + up)) return true;
    }
    return false;
}

void TrafficSystem::LoadTraffic_Cars() {
    if (AIManager::Instance && AIManager::Instance->intro_On) return;
    Log::info("Loading Cars");
    if (nVehicles >= maxVehiclesWithPlayer || wpDataSpawn.empty() || !player) return;
    const int s = int(wpDataSpawn.size());
    // Draws 1 to 9 of 19 walk the list from its end. The order matters because the cap can end a
    // pass early: with 10 points, k = 0 is point 9 going backwards and point 0 going forwards.
    const bool backwards = Random::Range(1, kOrderDraws + 1) < 10;
    const Vector3 from = player->position();
    const Vector3 lift{0, 1, 0};
    for (int k = 0; k < s; ++k) {
        if (nVehicles >= maxVehiclesWithPlayer) return;
        const WpDataSpawn& p = wpDataSpawn[size_t(backwards ? s - 1 - k : k)];
        const WaypointsContainer* w = p.wayScript.get();
        if (!road_there(w)) continue;
        const float d = Vector3::Distance(from, p.position);
        if (d < kMinSpawnDistance || d > around) continue;
        if (InTheFieldOfVision(from, p.position)) continue;
        // The line runs between the segment's two nodes, one unit up, so an obstacle already
        // standing there keeps the point empty for this pass. node + 1 exists because spawn points
        // are laid only where a segment has an end node.
        if (blocked(w->Node(p.side, p.node + 1, 0) + lift, w->Node(p.side, p.node, 0) + lift)) continue;
        if (!Place(p)) return;  // nothing to make cars from
    }
}

// Takes the oldest live car from the pool, else makes one from a random template, then gives it
// its lane, target node, range and player before switching it on. False means both sources are
// empty, which ends the caller's pass, since later points would fail too.
bool TrafficSystem::Place(const WpDataSpawn& p) {
    GameObject* car = nullptr;
    while (!car && !Temp_Traffic_Cars.empty()) {
        car = Temp_Traffic_Cars.front().get();  // a pooled car destroyed meanwhile reads as none
        Temp_Traffic_Cars.pop_front();
    }
    if (car) {
        car->transform()->SetPositionAndRotation(p.position + Vector3{0, kPoolDrop, 0}, p.rotation);
        Log::info("car respawned");
    } else {
        if (Traffic_Cars.empty()) return false;
        const int i = std::clamp(Random::Range(0, int(Traffic_Cars.size())), 0, int(Traffic_Cars.size()) - 1);
        car = Instantiate(Traffic_Cars[size_t(i)], p.position + Vector3{0, kPoolDrop, 0}, p.rotation);
        Log::info("new car instantiated");
    }
    if (CarContainer) car->transform()->SetParent(CarContainer->transform());
    WaypointsContainer* w = p.wayScript.get();
    if (TrafficCar* tc = car->GetComponent<TrafficCar>()) {
        // On a one-way double-line way driven on the left the point lies on the other lane.
        tc->sideAtual = w->oneway && w->doubleLine && w->rightHand != 0 ? (p.side == 0 ? 1 : 0) : p.side;
        tc->atualWay = w->transform();
        tc->atualWayScript = w;
        // The car stands halfway between node and node + 1, so the far end of the segment is its
        // next target.
        tc->currentNode = p.node + 1;
        tc->distanceToSelfDestroy = around;
        tc->player = player;
        tc->tSystem = this;
        tc->ActivateSelfDestructWhenAwayFromThePlayer();
        tc->enabled = true;
    }
    // Activation follows the assignments above, so a car switched on here already has its new way
    // and node.
    car->SetActive(true);
    // A car from the pool starts at rest, not with the motion it had when it left.
    if (auto* body = car->GetComponent<Rigidbody>()) {
        body->set_velocity(Vector3::zero());
        body->set_angularVelocity(Vector3::zero());
    }
    nVehicles += 1;
    return true;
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
    // Empty ways go first so that the rebuild leaves them out. DeffineDirection then moves the
    // lanes to the chosen side and rebuilds again, so spawn points must be laid after it or they
    // would sit in the former lanes.
    DestroyEmpty_WayPoints();
    UpdateAllWayPoints();
    trafficLightHand = right_Hand;
    DeffineDirection(right_Hand);

    wpDataSpawn.clear();
    for (WaypointsContainer* w : ways()) {
        const int n = int(w->waypoints.size());
        // A bloked way lacks an exit that its cars would need, and a way with one node has no
        // segment, so neither gets spawn points.
        if (w->bloked || n < 2) continue;
        std::vector<int> sides{0, 1};
        if (w->singleLine()) sides = {right_Hand == 0 ? 1 : 0};
        for (int side : sides)
            for (int idx = 0; idx + 1 < n; ++idx) {
                // One point per segment, at its middle: nodes 50 apart give a point at 25, nodes
                // 20 apart give none.
                const float a = Vector3::Distance(w->Node(side, idx, 0), w->Node(side, idx + 1, 0));
                if (a > kMinSpawnSegment) PlaceSpawnPoint(*w, side, idx, a * 0.5f);
            }
    }
}

void TrafficSystem::DestroyEmpty_WayPoints() {
    for (WaypointsContainer* w : ways())
        if (w->transform()->childCount() == 0) Destroy(w->gameObject());
}

// Rebuilds the links in fixed stages. The ways are reset and read before GetWpData, because the
// table takes lane starts from their waypoints, and the table is complete before linking, because
// a lane end is compared with the entries of other ways.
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
    // Slots follow the way's place in the list: way 3 owns slots 6 and 7. A way with too few nodes
    // still keeps its two slots, left inactive, so the formula holds for the ways after it.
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
    const std::vector<TFShiftHand2*> signals = World::get().find_all<TFShiftHand2>();
    // Old-style lights with no new signals stop the change here: the hand is stored and the links
    // are rebuilt, but ways and road marks keep their former side.
    if (signals.empty() && GameObject::Find("Traffic-Light-T")) {
        Log::error("It is not compatible with the previous traffic system.\nTo use the new system you need to generate "
                   "the city again");
        UpdateAllWayPoints();
        return;
    }
    for (TFShiftHand2* s : signals) s->RightHand(trafficLightHand);
    // Each way changes the side its lanes lie on, which moves the lane starts, so the rebuild at
    // the end has to follow to bring the table and links into line.
    for (WaypointsContainer* w : ways()) w->InvertNodesDirection(trafficLightHand);
    show_marks("Road-Mark", "RoadMark", trafficLightHand == 0);
    show_marks("Road-Mark-Rev", "RoadMarkRev", trafficLightHand != 0);
    UpdateAllWayPoints();
}

// The point lies locate past node in driving direction. Side and node are kept with it because the
// clearance check and Place work from them later.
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
    r.field("player", player);
    r.field("trafficLightHand", trafficLightHand);
    r.field("nVehicles", nVehicles);
    r.field("maxVehiclesWithPlayer", maxVehiclesWithPlayer);
    r.field("around", around);
    r.field("CarContainer", CarContainer);
    // Only the number of pooled cars is listed, not the cars themselves.
    r.property("pooled", [this] { return (long long)Temp_Traffic_Cars.size(); });
    r.field("rayCastLayer", rayCastLayer);
    r.field("wpData", wpData);
    r.field("wpDataSpawn", wpDataSpawn);
    r.method("LoadTraffic_Cars", &TrafficSystem::LoadTraffic_Cars);
    r.method("SetUp_TrafficSystem", &TrafficSystem::SetUp_TrafficSystem);
    r.method("Initialize_TrafficSystem", &TrafficSystem::Initialize_TrafficSystem);
    r.method("DestroyEmpty_WayPoints", &TrafficSystem::DestroyEmpty_WayPoints);
    r.method("UpdateAllWayPoints", &TrafficSystem::UpdateAllWayPoints);
    r.method("GetWpData", &TrafficSystem::GetWpData);
    r.method("DeffineDirection", &TrafficSystem::DeffineDirection);
}
