#include "content/TrafficSignals.h"
#include "content/SharedMeshes.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/TrafficLayers.h"
#include "content/world/RoadNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "game/traffic/TFShiftHand2.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/TrafficLights.h"
#include "game/traffic/TrafficLights2.h"
#include "game/traffic/Traffic_Signals.h"

using namespace engine;
using world::LaneRef;
using world::RoadNetwork;

namespace content {

namespace {

// A stop volume: lane-wide, 1 m deep, from 0.2 m to 1.6 m above the road (the cars' sensors look 0.8 m up),
// 1.5 m before the lane's end.
constexpr float kStopBefore = 1.5f;
constexpr float kStopDepth = 1;
constexpr float kStopBottom = 0.2f, kStopTop = 1.6f;
constexpr float kPostHeight = 3.2f;
constexpr float kPostOut = 0.8f;  // beyond the curb
constexpr float kLampPitch = 0.38f;
const Vector3 kLamp{0.32f, 0.32f, 0.06f};
const Vector3 kHousingUpright{0.45f, 1.2f, 0.24f};

const Color kRed = Color::rgba8(255, 40, 30);
const Color kYellow = Color::rgba8(255, 190, 20);
const Color kGreen = Color::rgba8(40, 240, 90);
const Color kWalk = Color::rgba8(240, 240, 255);
const Color kHousing = Color::rgba8(28, 30, 32);

enum Approach { North, South, East, West };

// Where a lane's traffic comes from: a lane heading south arrives from the north.
Approach approach_of(Vector3 dir) {
    if (std::abs(dir.z) >= std::abs(dir.x)) return dir.z < 0 ? North : South;
    return dir.x < 0 ? East : West;
}

GameObject* box(Transform* parent, const std::string& name, Vector3 localAt, Vector3 size, Color c) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(localAt);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = shared_box({size.x, size.y, size.z});
    r->color = c;
    return o;
}

// One incoming lane's end as the signals see it.
struct Incoming {
    LaneRef lane;
    Approach from = North;
    Vector3 end;      // the lane's last point
    Vector3 dir;      // direction of travel
    Vector3 curb;     // beside the lane's end, out past the curb the lane keeps to
    float laneWidth = 5;
};

std::vector<Incoming> incoming(const RoadNetwork& roads, const world::Junction& j, int hand) {
    std::vector<Incoming> out;
    for (const LaneRef& l : j.incoming) {
        const world::RoadSegment& s = roads.segment(l.segment);
        Incoming in;
        in.lane = l;
        in.dir = roads.laneDirection(l);
        in.from = approach_of(in.dir);
        in.end = roads.lanePoint(l, roads.nodeCount(l) - 1, hand);
        const Vector3 right = Vector3::Cross(Vector3::up(), in.dir).normalized();
        const Vector3 centre = in.end - right * (hand == 0 ? s.laneOffset : -s.laneOffset);
        in.curb = centre + right * ((hand == 0 ? 1.0f : -1.0f) * (s.halfWidth + kPostOut));
        in.laneWidth = s.halfWidth;
        out.push_back(in);
    }
    return out;
}

// The stop volume of one lane, switched on and off by its signal.
GameObject* stop_volume(Transform* parent, const Incoming& in) {
    register_traffic_layers();
    GameObject* o = GameObject::Create("Stop", parent);
    o->tag = "Stop";
    o->layer = kTrafficStopLayer;
    o->transform()->SetPositionAndRotation(
        in.end - in.dir * (kStopBefore + kStopDepth / 2) + Vector3{0, (kStopBottom + kStopTop) / 2, 0},
        Quaternion::LookRotation(in.dir));
    auto* b = o->AddComponent<BoxCollider>();
    b->size = {in.laneWidth, kStopTop - kStopBottom, kStopDepth};
    b->isTrigger = true;
    return o;
}

// A post by the curb with a lamp housing that faces the approaching cars.
Transform* post(Transform* parent, const std::string& name, const Incoming& in) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPositionAndRotation(in.curb, Quaternion::LookRotation(in.dir * -1.0f));
    box(o->transform(), "Pole", {0, kPostHeight / 2, 0}, {0.14f, kPostHeight, 0.14f}, kHousing);
    return o->transform();
}

// Lamp points of a housing, top to bottom; the third set lays them side by side.
Vector3 lamp_at(int i, bool sideways) {
    return sideways ? Vector3{kLampPitch * float(i - 1), kPostHeight + 0.3f, 0.14f}
                    : Vector3{0, kPostHeight + 0.3f + kLampPitch * float(1 - i), 0.14f};
}

// One head of a TrafficLights2 set: red, yellow and green lamps over a pedestrian lamp, and its lane's stop.
TrafficLight* head(Transform* set, const Incoming& in, bool sideways) {
    static const char* names[] = {"North", "South", "East", "West"};
    Transform* p = post(set, names[in.from], in);
    box(p, "Housing", {0, kPostHeight + 0.3f, 0},
        sideways ? Vector3{kHousingUpright.y, kHousingUpright.x, kHousingUpright.z} : kHousingUpright, kHousing);
    auto* h = p->gameObject()->AddComponent<TrafficLight>();
    h->Red = box(p, "Red", lamp_at(0, sideways), kLamp, kRed);
    h->Yellow = box(p, "Yellow", lamp_at(1, sideways), kLamp, kYellow);
    h->Green = box(p, "Green", lamp_at(2, sideways), kLamp, kGreen);
    h->Pedestrians = box(p, "Pedestrians", {0, kPostHeight - 0.5f, 0.1f}, {0.2f, 0.2f, 0.06f}, kWalk);
    h->StopCollider = stop_volume(p, in);
    return h;
}

TrafficLights2* lights2_set(Transform* parent, const char* name, const RoadNetwork& roads, const world::Junction& j,
                            int hand) {
    GameObject* set = GameObject::Create(name, parent);
    auto* c = set->AddComponent<TrafficLights2>();
    for (const Incoming& in : incoming(roads, j, hand)) {
        TrafficLight* h = head(set->transform(), in, hand == 2);
        Ref<TrafficLight>* slot[] = {&c->trafficLight_N, &c->trafficLight_S, &c->trafficLight_E, &c->trafficLight_W};
        *slot[in.from] = h;
    }
    return c;
}

// Big city, four ways: the right-hand, left-hand and third sets under one hand switch.
void four_way_switched(Transform* parent, const RoadNetwork& roads, const world::Junction& j) {
    auto* shift = parent->gameObject()->AddComponent<TFShiftHand2>();
    shift->rightHandObjects = lights2_set(parent, "Right Hand", roads, j, 0);
    shift->leftHandObjects = lights2_set(parent, "Left Hand", roads, j, 1);
    shift->leftHandObjectsJapan = lights2_set(parent, "Left Hand Japan", roads, j, 2);
}

// Small city, four ways: whole lamp sets per phase code and two stop groups.
void four_way_sets(Transform* parent, const RoadNetwork& roads, const world::Junction& j, int hand) {
    auto* c = parent->gameObject()->AddComponent<TrafficLights>();
    const std::vector<Incoming> ins = incoming(roads, j, hand);
    GameObject* stopNS = GameObject::Create("Stop North-South", parent);
    GameObject* stopEW = GameObject::Create("Stop East-West", parent);
    std::vector<Transform*> posts;
    for (const Incoming& in : ins) {
        const bool ns = in.from == North || in.from == South;
        stop_volume((ns ? stopNS : stopEW)->transform(), in);
        Transform* p = post(parent, "Post", in);
        box(p, "Housing", {0, kPostHeight + 0.3f, 0}, kHousingUpright, kHousing);
        posts.push_back(p);
    }
    // Each code's set lights one lamp on every post: the north-south digit on those posts, the east-west on the rest.
    auto set = [&](const char* name, int code) {
        GameObject* s = GameObject::Create(name, parent);
        for (size_t i = 0; i < ins.size(); ++i) {
            const bool ns = ins[i].from == North || ins[i].from == South;
            const int digit = ns ? code / 10 : code % 10;
            const Color c = digit == 3 ? kGreen : digit == 2 ? kYellow : kRed;
            GameObject* lamp = box(s->transform(), "Lamp", {}, kLamp, c);
            lamp->transform()->SetPositionAndRotation(posts[i]->TransformPoint(lamp_at(digit == 1 ? 0 : digit == 2 ? 1 : 2, false)),
                                                      posts[i]->rotation());
        }
        return Ref<GameObject>(s);
    };
    c->tState.t31 = set("Set 31", 31);
    c->tState.t13 = set("Set 13", 13);
    c->tState.t21 = set("Set 21", 21);
    c->tState.t12 = set("Set 12", 12);
    c->tState.t11 = set("Set 11", 11);
    c->tState.stop13 = stopNS;
    c->tState.stop31 = stopEW;
    c->side_1 = stopNS;
    c->side_2 = stopEW;
}

// Three ways: direction 1 the north-south approaches, direction 2 the east-west ones, two heads.
void three_way(Transform* parent, const RoadNetwork& roads, const world::Junction& j, int hand) {
    auto* c = parent->gameObject()->AddComponent<Traffic_Signals>();
    GameObject* stop1 = GameObject::Create("Stop 1", parent);
    GameObject* stop2 = GameObject::Create("Stop 2", parent);
    const std::vector<Incoming> ins = incoming(roads, j, hand);
    for (const Incoming& in : ins)
        stop_volume((in.from == North || in.from == South ? stop1 : stop2)->transform(), in);
    // Each head shows direction 1's lamps on its north and south faces, direction 2's on its east and west faces.
    std::array<Ref<Transform>*, 2> heads{&c->Light_1, &c->Light_2};
    for (size_t h = 0; h < heads.size() && h < ins.size(); ++h) {
        GameObject* o = GameObject::Create("Light " + std::to_string(h + 1), parent);
        o->transform()->set_position(ins[h].curb);
        const Vector3 top{0, kPostHeight + 0.3f, 0};
        const Vector3 faceNS{0.22f, 0.22f, 0.56f}, faceEW{0.56f, 0.22f, 0.22f};
        box(o->transform(), "Green 1", top + Vector3{0, -0.3f, 0}, faceNS, kGreen);
        box(o->transform(), "Red 1", top + Vector3{0, 0.3f, 0}, faceNS, kRed);
        box(o->transform(), "Green 2", top + Vector3{0, -0.3f, 0}, faceEW, kGreen);
        box(o->transform(), "Red 2", top + Vector3{0, 0.3f, 0}, faceEW, kRed);
        box(o->transform(), "Yellow", top, {0.56f, 0.22f, 0.56f}, kYellow);
        box(o->transform(), "Housing", top, {0.5f, 1, 0.5f}, kHousing);
        box(o->transform(), "Pole", {0, kPostHeight / 2, 0}, {0.14f, kPostHeight, 0.14f}, kHousing);
        *heads[h] = o->transform();
    }
    c->Stop_1 = stop1;
    c->Stop_2 = stop2;
}

} // namespace

GameObject* build_traffic_signals(const RoadNetwork& roads) {
    GameObject* root = GameObject::Create("Traffic Signals");
    // Laid for left-hand traffic, the city's hand; the big city's switched sets carry every hand.
    constexpr int kHand = 1;
    for (size_t i = 0; i < roads.junctions().size(); ++i) {
        const world::Junction& j = roads.junctions()[i];
        const size_t ways = j.incoming.size();
        if (ways < 3) continue;  // corners and road ends need no signal
        GameObject* o = GameObject::Create("Junction " + std::to_string(i), root->transform());
        o->transform()->set_position(j.center);
        const bool big = j.scene == world::WorldScene::BigCity1 || j.scene == world::WorldScene::BigCity2;
        if (ways == 3) three_way(o->transform(), roads, j, kHand);
        else if (big) four_way_switched(o->transform(), roads, j);
        else four_way_sets(o->transform(), roads, j, kHand);
    }
    return root;
}

} // namespace content
