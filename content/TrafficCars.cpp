/*
 * Builds the drivable traffic cars from a small table of body shapes. Each table entry becomes a
 * Template whose callback runs build_car on a fresh root object. build_car draws the shape first,
 * because the colliders, lamps, wheel suspension and steering all take their places from the shape
 * and the parts it returns. The TrafficCar is wired to those parts before its set-up call and
 * stays disabled.
 */
#include "content/TrafficCars.h"
#include "content/SharedMeshes.h"

#include <array>
#include <memory>
#include <string>

#include "content/CarShapes.h"
#include "content/TrafficLayers.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "game/traffic/TrafficCar.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace content {

namespace {

// The suspension: 4000 kg on four 25000 N/m springs sags 0.39 m; the travel holds that with room to spare, and
// the car rests at mid travel.
constexpr float kTravel = 0.5f;
// Used both as the spring's target and in the height of the wheel colliders, so the two stay in
// step when it changes.
constexpr float kRestPosition = 0.5f;

// One row of the car table: the template's name and the dimensions build_car works from.
struct CarKind {
    const char* name;
    CarShape shape;
};

// Fills in the dimensions that differ between cars; fields not set here keep CarShape's defaults.
// The track follows from the width: a 1.8 m wide sedan gets 1.5 m.
CarShape shape_of(float length, float width, float bodyHeight, float cabinLength, float wheelBase, Color paint) {
    CarShape s;
    s.length = length;
    s.width = width;
    s.bodyHeight = bodyHeight;
    s.cabinLength = cabinLength;
    s.wheelBase = wheelBase;
    s.track = width - 0.3f;
    s.wheelRadius = 0.36f;
    s.paint = paint;
    return s;
}

const std::array<CarKind, 4>& kinds() {
    // Static because the template callbacks keep references to these entries long after
    // traffic_car_templates has returned.
    static const std::array<CarKind, 4> k{{
        {"Traffic Sedan", shape_of(4.4f, 1.8f, 0.6f, 2.2f, 2.7f, Color::rgba8(190, 25, 25))},
        {"Traffic Hatchback", shape_of(3.8f, 1.7f, 0.6f, 1.9f, 2.4f, Color::rgba8(40, 90, 200))},
        {"Traffic Taxi", shape_of(4.5f, 1.8f, 0.6f, 2.3f, 2.8f, Color::rgba8(240, 200, 30))},
        {"Traffic Van", shape_of(4.8f, 1.9f, 1.1f, 3.2f, 3.0f, Color::rgba8(215, 215, 210))},
    }};
    return k;
}

std::shared_ptr<const MeshData> box_mesh(Vector3 size) {
    return shared_box({size.x, size.y, size.z});
}

// A lamp group: one object holding a lit lamp at each of the given points; shown and hidden as one.
GameObject* lamps(Transform* parent, const char* name, std::initializer_list<Vector3> at, Color c) {
    // One mesh shared by the lamps of all cars; only the renderer's colour differs.
    static const auto mesh = box_mesh({0.3f, 0.14f, 0.06f});
    GameObject* group = GameObject::Create(name, parent);
    int i = 0;
    for (Vector3 p : at) {
        // Lamps are numbered within their group, such as "BrakeLight 0" and "BrakeLight 1".
        GameObject* o = GameObject::Create(std::string(name) + " " + std::to_string(i++), group->transform());
        o->transform()->set_localPosition(p);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->color = c;
    }
    return group;
}

// What other bodies meet, tagged for the player's car hit.
void solid(Transform* part, Vector3 size) {
    GameObject* o = part->gameObject();
    // Layer and tag go on the part itself, since that is the object holding the collider; the root
    // gets its layer separately.
    o->layer = kTrafficCarLayer;
    o->tag = "Vehicle_E";
    o->AddComponent<BoxCollider>()->size = size;
}

// Assembles one car on an empty root; the steps below depend on their order.
void build_car(GameObject& root, const CarKind& k) {
    register_traffic_layers();
    Transform* r = root.transform();
    root.layer = kTrafficCarLayer;
    const CarShape& s = k.shape;
    const CarShapeParts parts = build_car_shape(r, s);
    solid(parts.body, {s.width, s.bodyHeight, s.length});
    // The cabin is inset on both sides, so its box is narrower than the body's by twice the inset.
    solid(parts.cabin, {s.width - 2 * s.cabinInset, s.cabinHeight, s.cabinLength});
    auto* rb = root.AddComponent<Rigidbody>();
    rb->mass = TrafficCar::kMass;

    // The driver's own lamps, lit over the drawn ones while it brakes or signals.
    const float halfL = s.length / 2 + 0.05f, halfW = s.width / 2;
    // Lamps sit at 70% of the body's height, 0.42 m up a 0.6 m sedan body and 0.77 m up the van's
    // 1.1 m one.
    const float lampY = s.bodyLift + s.bodyHeight * 0.7f;
    // Negative z is the rear. The extra 0.05 m in halfL keeps the 0.06 m deep lamps clear of the
    // body's end: a 4.4 m car ends at 2.2 and its lamps span 2.22 to 2.28.
    GameObject* brakeLamp = lamps(r, "BrakeLight", {{-halfW + 0.2f, lampY, -halfL}, {halfW - 0.2f, lampY, -halfL}},
                                  Color::rgba8(255, 30, 30));
    // Each signal group has one lamp near the front and one near the rear of its side.
    GameObject* left = lamps(r, "LightLeft", {{-halfW - 0.01f, lampY, halfL - 0.25f}, {-halfW - 0.01f, lampY, -halfL + 0.25f}},
                             Color::rgba8(255, 160, 20));
    GameObject* right = lamps(r, "LightRight", {{halfW + 0.01f, lampY, halfL - 0.25f}, {halfW + 0.01f, lampY, -halfL + 0.25f}},
                              Color::rgba8(255, 160, 20));

    auto* car = root.AddComponent<TrafficCar>();
    car->enabled = false;  // the spawner starts it once its lane is set
    for (size_t i = 0; i < parts.wheels.size(); ++i) {
        // The suspension's top sits so that the wheel is where its model is at mid travel.
        Transform* model = parts.wheels[i];
        GameObject* holder = GameObject::Create(model->gameObject()->name + "_WheelCollider", r);
        // With 0.5 m of travel and a rest position of 0.5, the collider sits 0.25 m above the
        // wheel's drawn position.
        holder->transform()->set_localPosition(car_wheel_position(s, int(i)) + Vector3{0, kTravel * (1 - kRestPosition), 0});
        auto* w = holder->AddComponent<WheelCollider>();
        w->radius = s.wheelRadius;
        w->suspensionDistance = kTravel;
        w->suspensionSpring.targetPosition = kRestPosition;
        // Collider i belongs to wheel model i; the assignments below fix the order as front right,
        // front left, back right, back left.
        car->wCollider[i] = w;
    }
    car->wheelsTransforms.frontRight = parts.wheels[0];
    car->wheelsTransforms.frontLeft = parts.wheels[1];
    car->wheelsTransforms.backRight = parts.wheels[2];
    car->wheelsTransforms.backLeft = parts.wheels[3];
    car->carSetting.carSteer = parts.steeringWheel;
    // Takes the wheel's drawn angles as the starting point for steering.
    car->steerCurAngle = parts.steeringWheel->localEulerAngles();
    car->BreakLight = brakeLamp;
    car->LightLeft = left;
    car->LightRight = right;
    // Runs after the colliders, wheel models, steering wheel and lamps are assigned; adding parts
    // to the car means wiring them above this call.
    car->SetUp_Traffic_Car();

    auto* vehicle = root.AddComponent<AIVehicle>();
    vehicle->vehicleStatus = VehicleStatus::AI;
}

} // namespace

std::vector<Template> traffic_car_templates() {
    std::vector<Template> out;
    // The callback captures k by reference, which holds only because kinds() returns a static
    // array by reference.
    for (const CarKind& k : kinds()) out.push_back(Template{k.name, [&k](GameObject& root) { build_car(root, k); }});
    return out;
}

} // namespace content
