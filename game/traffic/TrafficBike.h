/*
 * Declares the bike's settings, drive state and tick constants. Configure fills the wheel slots
 * and colliders, Init binds a path and starts MoveCar, and MoveCar works through the private
 * helpers. The public fields double as memory between ticks: sensor results, stuck timers and the
 * current node are written by one tick and read by later ones.
 */
#pragma once
// Rides a traffic motorbike around the nodes of its own path object, with forward sensors and stuck recovery.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaySet.h"
#include "game/traffic/WheelModel.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}
class WaypointsContainer;

class TrafficBike : public engine::Component {
public:
    struct CarWheelsTransform {
        engine::Ref<engine::Transform> frontRight;  // the front wheel
        engine::Ref<engine::Transform> backRight;   // the back wheel
        engine::Ref<engine::Transform> backRight2;
        engine::Ref<engine::Transform> backLeft2;
        void reflect(engine::Reflect& r);
    };

    struct CarSetting {
        bool showNormalGizmos = false;
        engine::Ref<engine::Transform> carSteer;
        float springs = 25000;
        float dampers = 1500;
        float carPower = 120;
        float brakePower = 8;
        float limitSpeed = 30;  // km/h
        float maxSteerAngle = 40;
        void reflect(engine::Reflect& r);
    };

    static constexpr float kTickInterval = 0.02f;
    // With a demand of 6000 / distance, this reach makes 1000 the weakest braking for a hit that
    // brakes.
    static constexpr float kRayLength = 6;
    static constexpr float kNodeReach = 5;
    // Drive ticks per sensor reading: 6 * 0.02 is about 0.12 seconds.
    static constexpr int kSensorTicks = 6;
    static constexpr float kParkingBrake = 1000;  // brake demand left on the wheels once disabled

    engine::Ref<engine::Transform> Front_Center;
    engine::Ref<engine::Transform> Front_Left;
    engine::Ref<engine::Transform> Front_Right;
    float Front_Angle = 0;
    bool isAvoiding = false;
    float avoid_Multiplier = 0;
    // 1 drives forward, -1 reverses; it scales both motor torque and steering.
    int back = 1;
    bool canAvoidObstacle = false;
    float timeToBack = 0;
    bool trafficStop = false;
    // Seconds stood still so far, not a moment in time.
    float timeStoped = 0;
    engine::Ref<engine::GameObject> path;
    engine::Ref<engine::GameObject> atualWay;
    engine::Ref<engine::Transform> mRayC;
    // Slot 0 is the front wheel and slot 1 the rear; wCollider and shown_ share the index.
    std::array<engine::Ref<engine::Transform>, 2> wheel;
    std::array<engine::Ref<engine::WheelCollider>, 2> wCollider;
    int countWays = 0;
    std::vector<engine::Ref<engine::Transform>> nodes;
    int currentNode = 0;
    float distance = 0;
    float steer = 0;
    float speed = 0;
    float brake = 0;
    float motorTorque = 0;
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<WaypointsContainer> atualWayScript;
    engine::Vector3 relativeVector{};
    CarWheelsTransform wheelsTransforms;
    // Share of the roll removed in a tick, clamped to 0..1 where it is used.
    float t = 0.1f;
    CarSetting carSetting;
    // In the bike's own space; Configure overwrites it when both wheels are known.
    engine::Vector3 shiftCentre{0, -0.05f, 0};
    float iRC = 0;

    void Init(engine::GameObject* pth);
    void Configure();
    void MoveCar();          // the drive tick
    float FixedRaycasts();   // the sensors' brake demand

    void Start() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void reflect(engine::Reflect& r) override;

private:
    void ReadNodes();
    engine::Transform* node(int i) const;
    void turnSensors();
    void driveWheels();
    // Sensor outcomes: steer around with multiplier m (no braking), or stand held at a "Stop" collider.
    float avoid(float m);
    float hold(float hitDistance);
    engine::RaySet sensorRays_;
    std::array<ShownWheel, 2> shown_{};
};
