#pragma once
// A police or military car: it drives itself at the player on four wheels, steering round what its five rays
// find, backs up when stuck, rams the car the player drives, and stops by a player on foot to let its two
// officers out by the back door. It is put back near the player when far behind or blown up, and goes when the
// wanted level is over.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaySet.h"
#include "engine/physics/WheelCollider.h"

class AI_Police;

class Police_Car : public engine::Component {
public:
    static constexpr float kStopRange = 20;          // a player on foot this near is stopped for
    static constexpr float kDoorOpenAt = 2;          // seconds stopped before the door opens
    static constexpr float kLevelPitch = 10;         // the door opens only with the car this level, degrees
    static constexpr float kDoorOpenAngle = -100;
    static constexpr float kDoorSpeed = 250;         // degrees a second
    static constexpr float kDoorOpenY = -0.76f;      // the door's local rotation y once about 99 degrees open
    static constexpr float kStuckSpeed = 2;          // units a second
    static constexpr float kRamSpeed = 60;           // km/h

    engine::Ref<engine::Transform> target;
    float timeTo_Reverse = 3;
    float reverseTimer = 3;
    bool isReversing = false;
    float timer = 0;
    float dot_RL = 0;
    engine::Vector3 dirTotarget{};
    float maxSteerAngle = 45;
    float turnSpeed = 5;
    engine::Ref<engine::WheelCollider> wheelFR, wheelFL, wheelBR, wheelBL;
    float maxMotorTorque = 80;
    float reverseMaxMotorTorque = 80;
    float maxBreakTorque = 150;
    float currentSpeed = 0;
    float maxSpeed = 100;
    engine::Vector3 centerOfMass{};
    bool isBraking = false;
    float sensorLength = 3;
    float frontSensorAngle = 30;
    float middleSensorAngle = 30;
    engine::Ref<engine::Transform> frontCenter, frontLeft, frontRight, middleLeft, middleRight;
    engine::Ref<AI_Police> police_1, police_2;
    engine::Ref<engine::Transform> backDoor;
    float reSpawn_Dist = 200;
    float stopTimer = 0;
    float timeToStop = 4;
    bool policeAreGettingOut = false;
    bool policeAreInside = true;
    bool avoiding = false;
    float targetSteerAngle = 0;
    // The officers are out: the car stays braked where it is until the level ends.
    bool parked = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& c) override;

    void ReSpawnPolice_Car();
    void Exit_Police_Car();

    void reflect(engine::Reflect& r) override;

private:
    void Pursue(float dt);
    void StartBackUp();
    void SteerToTarget();
    void Sensors();
    // One side's rays, nearest the corner first, each with its pull; kNoRay where its sensor is missing.
    static constexpr size_t kNoRay = size_t(-1);
    struct SideRays {
        size_t ray[3];
        float weight[3];
    };
    SideRays AimSide(engine::Transform* corner, engine::Transform* middle, float sign, engine::Vector3 up,
                     engine::Vector3 ahead);
    // The first of one side's rays that hits decides; "Terrain" and "Player" count as nothing there.
    float Side(const SideRays& side, float sign);
    void Drive();
    void Brakes();
    void RollWheels(float dt);
    engine::WheelCollider* wheel(int i) const;

    engine::RaySet sensorRays_;
};

// On the officer who leaves last: the end of his get-out animation lets his car go.
class Police_CarExit : public engine::Component {
public:
    engine::Ref<Police_Car> car;

    void Exit_Police_Car();

    void reflect(engine::Reflect& r) override {
        r.field("car", car);
        r.method("Exit_Police_Car", &Police_CarExit::Exit_Police_Car);
    }
};
