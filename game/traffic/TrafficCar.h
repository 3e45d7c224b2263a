#pragma once
// Drives one traffic car along the road graph: its lanes, turns at lane entries, brakes, lamps and the return to the
// traffic pool.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaySet.h"
#include "game/traffic/TrafficSystem.h"
#include "game/traffic/WaypointsContainer.h"
#include "game/traffic/WheelModel.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}

class TrafficCar : public engine::Component {
public:
    enum class StatusCar {
        transitingNormally = 0,
        waitingForAnotherVehicleToPass = 1,
        stoppedAtTrafficLights = 2,
        bloked = 3,
        Undefined = 4,
        crashed = 5,
    };

    struct CarWheelsTransform {
        engine::Ref<engine::Transform> frontRight;
        engine::Ref<engine::Transform> frontLeft;
        engine::Ref<engine::Transform> backRight;
        engine::Ref<engine::Transform> backLeft;
        engine::Ref<engine::Transform> backRight2;  // an optional second rear axle, mirroring the rear wheels
        engine::Ref<engine::Transform> backLeft2;
        void reflect(engine::Reflect& r);
    };

    struct CarSetting {
        engine::Ref<engine::Transform> carSteer;  // optional steering-wheel model
        float springs = 25000;
        float dampers = 1500;
        float carPower = 120;  // the front wheels get up to 30 x carPower
        float brakePower = 8;  // brake torque per unit of brake demand
        float limitSpeed = 30;  // km/h
        float maxSteerAngle = 40;
        float curveAdjustment = 0;  // moves the distance reference point forward by half this many metres
        void reflect(engine::Reflect& r);
    };

    static constexpr float kMass = 4000;
    static constexpr float kFirstTick = 0.02f;
    static constexpr float kTickInterval = 0.05f;
    static constexpr int kDecisionTicks = 4;       // the decision step runs every 4th tick
    static constexpr int kBlinkTicks = 16;         // a turn lamp changes after 17 ticks
    static constexpr float kNodeReach = 5;         // a lane point closer than this is passed
    static constexpr float kCarefulAdvance = 7;    // a careful turn first drives this far straight on
    static constexpr float kCarefulShort = 3;      // ... then aims this far short of the new lane entry
    static constexpr float kAdvanceReached = 4;
    static constexpr float kJunctionBrake = 4000;  // waiting for a lane entry
    static constexpr float kBlockedBrake = 6000;   // the lane ahead leads nowhere
    static constexpr float kBrakeLamp = 200;
    static constexpr float kMovingSpeed = 2;       // km/h; slower counts as standing
    static constexpr float kStuckOutOfSight = 50;  // seconds standing before a car the player cannot see goes
    static constexpr float kStuckInSight = 30;     // seconds standing before a car the player sees goes
    static constexpr float kDespawnInterval = 5;
    static constexpr float kDefaultDespawnDistance = 200;

    StatusCar status = StatusCar::transitingNormally;
    engine::Ref<engine::GameObject> BreakLight;
    engine::Ref<engine::GameObject> LightLeft;
    engine::Ref<engine::GameObject> LightRight;
    bool lightDirection = false;  // both turn lamps exist: the turn signals run
    engine::Ref<engine::Transform> mRayC1;  // left front sensor point
    engine::Ref<engine::Transform> mRayC2;  // right front sensor point
    std::array<engine::Ref<engine::Transform>, 4> wheel;  // front right, front left, back right, back left
    std::array<engine::Ref<engine::WheelCollider>, 4> wCollider;
    float steer = 0;  // degrees, positive to the right
    float speed = 0;  // km/h, refreshed by the drive tick
    float brake = 0;  // brake demand; a wheel's brake torque is brake x brakePower
    float motorTorque = 0;
    engine::Vector3 steerCurAngle = engine::Vector3::zero();
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Vector3 relativeVector = engine::Vector3::zero();
    CarWheelsTransform wheelsTransforms;
    float timeStoped = 0;  // game time the car was last found moving (or was enabled)
    engine::Ref<engine::Transform> myReference;
    float iRC = 0;
    float brake2 = 0;  // the junction logic's brake demand
    float distanceToNode = 0;
    int countWays = 0;  // the current way's node count
    std::vector<engine::Ref<engine::Transform>> nodes;
    int currentNode = 0;  // 0: crossing a junction toward the entry of the current lane
    engine::Ref<engine::Transform> atualWay;
    int sideAtual = 0;
    engine::Ref<WaypointsContainer> atualWayScript;
    bool nodeSteerCarefully = false;  // the turn into the current lane crosses the opposing traffic
    engine::Ref<engine::Transform> myOldWay;
    int myOldSideAtual = 0;
    engine::Ref<WaypointsContainer> myOldWayScript;
    engine::Vector3 _avanceNode = engine::Vector3::zero();  // advance point of a careful turn; zero: none
    float countTimeToSignal = 0;
    bool toSignal = false;
    bool toSignalLeft = false;
    bool toSignalRight = false;
    engine::Ref<engine::Transform> behind;  // what the forward sensors saw ahead last
    engine::Ref<engine::Transform> player;
    engine::Ref<TrafficSystem> tSystem;  // its rayCastLayer is what the sensors see
    float distanceToSelfDestroy = 0;
    CarSetting carSetting;
    engine::Vector3 shiftCentre{0, -0.05f, 0};
    int countC = 0;  // despawn checks in a row that found the car far away and out of sight

    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void MoveCar();  // the drive tick
    void VerificaPoints();
    void ActivateSelfDestructWhenAwayFromThePlayer();
    void SelfDestructWhenAwayFromThePlayer();  // the despawn check
    void SelfDestructWhenAwayFromThePlayerInit();
    void Respawn_TrafficCar();  // back to the traffic pool
    void SetUp_Traffic_Car();   // prepares a template

    // Still in the first phase of a careful turn: heading for the lane entry, advance point not yet reached.
    bool Get_avanceNode() const {
        return currentNode == 0 && nodeSteerCarefully && _avanceNode != engine::Vector3::zero();
    }
    bool CheckBookAllPathOptions(WaypointsContainer* wayScript, int side) const;
    bool BookAllPathOptions(WaypointsContainer* wayScript, int side, bool book);

    float GetSpeed() const { return speed; }
    engine::Ref<engine::Transform> GetBehind() const { return behind; }
    engine::Vector3 GetNodePosition() const;
    void ApplyBrake();
    void Pause(engine::Vector3) {}

    // Sensing and exit choice. Exit t is entry t of the current lane end's exit list.
    float FixedRaycasts();  // the sensors' brake demand; sets behind and may set status
    int TestWay();          // index of the chosen exit; -1 when the lane end has none
    bool CheckStoped(int way) const;
    float VerifyTraffic(int t, float mts) const;  // clear metres along exit t's first segment, at most mts
    bool VerifyNodeSteerCarefully2(int t) const;  // exit t cuts across the other lane of a two-lane one-way road
    engine::Vector3 GetNodeNextWay(int way, int node) const;
    static float GetAngulo(const engine::Transform& origem, engine::Vector3 target);  // 0 ahead, 90 right, 0..360
    static bool InTheFieldOfVision(engine::Vector3 source, const engine::Transform& target);
    // The current lane end's exits and their sides (lane end 1 on a single-line one-way way).
    const std::vector<engine::Ref<WaypointsContainer>>& exitWays() const;
    const std::vector<int>& exitSides() const;

    void reflect(engine::Reflect& r) override;

private:
    void Set_WheelColliders();
    void Release();  // frees the lane entries this car holds
    void ClearRoute();
    void BlinkTurnSignals();
    void UpdateDistanceToNode();
    void Steer();
    // The decision step: junction demand, sensors and the stuck check; false when the car has left the road.
    bool Decide();
    void DriveWheels();
    void SwitchTurnLamps(bool left, bool right);
    // The current way's ground is there: the way exists and the world scene it lies in is loaded.
    bool RoadThere() const;
    engine::Vector3 ReferencePoint() const;
    bool seen() const;  // the player can see the car
    bool returned_ = false;  // back in the pool since it was last placed
    engine::RaySet sensorRays_;
    std::array<ShownWheel, 4> shown_{};
};
