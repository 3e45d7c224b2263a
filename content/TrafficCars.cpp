#include "content/TrafficCars.h"

#include <array>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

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
constexpr float kWheelRadius = 0.36f;
constexpr float kTravel = 0.5f;
constexpr float kRestPosition = 0.5f;

struct CarKind {
    const char* name;
    Vector3 size;  // body: width, height, length
    float cabinLength;
    float wheelbase;
    Color paint;
};

constexpr std::array<CarKind, 4> kKinds{{
    {"Traffic Sedan", {1.8f, 0.7f, 4.4f}, 2.2f, 2.7f, {0.75f, 0.1f, 0.1f, 1}},
    {"Traffic Hatchback", {1.7f, 0.7f, 3.8f}, 1.9f, 2.4f, {0.15f, 0.35f, 0.8f, 1}},
    {"Traffic Taxi", {1.8f, 0.7f, 4.5f}, 2.3f, 2.8f, {0.95f, 0.78f, 0.1f, 1}},
    {"Traffic Van", {1.9f, 1.2f, 4.8f}, 3.2f, 3.0f, {0.85f, 0.85f, 0.82f, 1}},
}};

std::shared_ptr<const MeshData> shape(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// A tyre: a cylinder lying along x.
std::shared_ptr<const MeshData> wheel_mesh() {
    static const auto mesh = [] {
        MeshData m;
        m.append(MeshData::cylinder(kWheelRadius, 0.24f, 16),
                 glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)));
        return shape(std::move(m));
    }();
    return mesh;
}

GameObject* part(Transform* parent, const std::string& name, Vector3 at, Vector3 size, Color c) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = shape(MeshData::box({size.x, size.y, size.z}));
    r->color = c;
    return o;
}

// A lamp group: one object holding a lamp at each of the given points.
GameObject* lamps(Transform* parent, const char* name, std::initializer_list<Vector3> at, Color c) {
    GameObject* group = GameObject::Create(name, parent);
    int i = 0;
    for (Vector3 p : at) part(group->transform(), std::string(name) + " " + std::to_string(i++), p, {0.3f, 0.14f, 0.06f}, c);
    return group;
}

void build_car(GameObject& root, const CarKind& k) {
    register_traffic_layers();
    Transform* r = root.transform();
    root.layer = kTrafficCarLayer;
    const float bodyBottom = kWheelRadius * 0.9f;
    const float halfL = k.size.z / 2, halfW = k.size.x / 2;

    // What other bodies meet: the body and cabin, tagged for the player's car hit.
    GameObject* body = part(r, "Body", {0, bodyBottom + k.size.y / 2, 0}, k.size, k.paint);
    const float cabinH = k.size.y > 1 ? 0.7f : 0.6f;
    GameObject* cabin =
        part(r, "Cabin", {0, bodyBottom + k.size.y + cabinH / 2, -0.1f}, {k.size.x - 0.15f, cabinH, k.cabinLength},
             Color::rgba8(40, 48, 60));
    for (GameObject* o : {body, cabin}) {
        o->layer = kTrafficCarLayer;
        o->tag = "Vehicle_E";
        o->AddComponent<BoxCollider>()->size = o == body ? k.size : Vector3{k.size.x - 0.15f, cabinH, k.cabinLength};
    }
    auto* rb = root.AddComponent<Rigidbody>();
    rb->mass = TrafficCar::kMass;

    const float lampY = bodyBottom + k.size.y * 0.6f;
    lamps(r, "HeadLights", {{-halfW + 0.3f, lampY, halfL}, {halfW - 0.3f, lampY, halfL}}, Color::rgba8(255, 250, 220));
    GameObject* brakeLamp =
        lamps(r, "BrakeLight", {{-halfW + 0.3f, lampY, -halfL}, {halfW - 0.3f, lampY, -halfL}}, Color::rgba8(255, 30, 30));
    GameObject* left = lamps(r, "LightLeft", {{-halfW, lampY, halfL - 0.2f}, {-halfW, lampY, -halfL + 0.2f}},
                             Color::rgba8(255, 160, 20));
    GameObject* right = lamps(r, "LightRight", {{halfW, lampY, halfL - 0.2f}, {halfW, lampY, -halfL + 0.2f}},
                              Color::rgba8(255, 160, 20));
    // A dark strip under the lit lamps, so a switched-off lamp still shows where it is.
    part(r, "Bumper", {0, lampY - 0.2f, -halfL}, {k.size.x, 0.12f, 0.08f}, Color::rgba8(30, 30, 30));

    auto* car = root.AddComponent<TrafficCar>();
    car->enabled = false;  // the spawner starts it once its lane is set
    const float wheelX = halfW - 0.2f, wheelZ = k.wheelbase / 2;
    const std::array<std::pair<const char*, Vector3>, 4> spots{{{"FR", {wheelX, kWheelRadius, wheelZ}},
                                                                {"FL", {-wheelX, kWheelRadius, wheelZ}},
                                                                {"BR", {wheelX, kWheelRadius, -wheelZ}},
                                                                {"BL", {-wheelX, kWheelRadius, -wheelZ}}}};
    std::array<Transform*, 4> models{};
    for (size_t i = 0; i < spots.size(); ++i) {
        auto [name, at] = spots[i];
        GameObject* model = GameObject::Create(name, r);
        model->transform()->set_localPosition(at);
        auto* mr = model->AddComponent<MeshRenderer>();
        mr->mesh = wheel_mesh();
        mr->color = Color::rgba8(22, 22, 22);
        models[i] = model->transform();

        // The suspension's top sits so that the wheel is where its model is at mid travel.
        GameObject* holder = GameObject::Create(std::string(name) + "_WheelCollider", r);
        holder->transform()->set_localPosition(at + Vector3{0, kTravel * (1 - kRestPosition), 0});
        auto* w = holder->AddComponent<WheelCollider>();
        w->radius = kWheelRadius;
        w->suspensionDistance = kTravel;
        w->suspensionSpring.targetPosition = kRestPosition;
        car->wCollider[i] = w;
    }
    car->wheelsTransforms.frontRight = models[0];
    car->wheelsTransforms.frontLeft = models[1];
    car->wheelsTransforms.backRight = models[2];
    car->wheelsTransforms.backLeft = models[3];
    car->BreakLight = brakeLamp;
    car->LightLeft = left;
    car->LightRight = right;
    car->SetUp_Traffic_Car();

    auto* vehicle = root.AddComponent<AIVehicle>();
    vehicle->vehicleStatus = VehicleStatus::AI;
}

} // namespace

std::vector<Template> traffic_car_templates() {
    std::vector<Template> out;
    for (const CarKind& k : kKinds) out.push_back(Template{k.name, [&k](GameObject& root) { build_car(root, k); }});
    return out;
}

} // namespace content
