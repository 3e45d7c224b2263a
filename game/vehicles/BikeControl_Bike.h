#pragma once
// The physics controller of a motorbike the player can ride. It drives like the car (box, engine speed, torque,
// nitro, tyre effects) on two wheels, the rear one driving; the physical body is held upright while a separate
// visual body leans into curves and lifts into a wheelie under nitro, and a hit above 70 throws the rider off.
#include <array>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

struct Gearbox;
class AIVehicle;

class BikeControl_Bike : public engine::Component {
public:
    // The name a wheel mesh's collider object takes: the mesh's name followed by this.
    static constexpr const char* kColliderSuffix = "_Collider";

    struct ConnectWheel {
        engine::Ref<engine::Transform> wheelFront, wheelBack;
        engine::Ref<engine::Transform> AxleFront, AxleBack;
        void reflect(engine::Reflect& r);
    };
    struct WheelSetting {
        float Radius = 0.3f;
        float Weight = 1000;
        float Distance = 0.2f;
        void reflect(engine::Reflect& r);
    };
    struct BikeWheels {
        ConnectWheel wheels;
        WheelSetting setting;
        void reflect(engine::Reflect& r);
    };
    struct BikeLights {
        std::vector<engine::Ref<engine::Light>> brakeLights;
        float lightIntensity = 4;
        void reflect(engine::Reflect& r);
    };
    struct BikeParticles {
        engine::Template brakeParticlePerfab;   // the tyre-smoke object; optional
        engine::Ref<engine::ParticleSystem> shiftParticle1, shiftParticle2;
    };
    struct BikeSetting {
        bool showNormalGizmos = false;
        engine::Ref<engine::Transform> MainBody;
        engine::Ref<engine::Transform> bikeSteer;
        float maxWheelie = 40;
        float speedWheelie = 30;
        float slipBrake = 3;
        float springs = 35000;
        float dampers = 4000;
        float bikePower = 120;
        float shiftPower = 150;
        float brakePower = 8000;
        engine::Vector3 shiftCentre{0, -0.6f, 0};
        float maxSteerAngle = 30;
        float maxTurn = 1.5f;
        float shiftDownRPM = 1500;
        float shiftUpRPM = 4000;
        float idleRPM = 700;
        float stiffness = 1;
        bool automaticGear = true;
        std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};
        float LimitBackwardSpeed = 60;
        float LimitForwardSpeed = 220;
        void reflect(engine::Reflect& r);
    };
    struct WheelComponent {
        engine::Ref<engine::Transform> wheel;
        engine::Ref<engine::Transform> axle;
        engine::Ref<engine::WheelCollider> collider;
        engine::Vector3 startPos{};
        float rotation = 0;
        float maxSteer = 0;
        bool drive = false;
        float pos_y = 0;
        void reflect(engine::Reflect& r);
    };

    engine::Ref<AIVehicle> AIVScript;
    bool once = true;
    float onceTimer = 0;
    BikeWheels bikeWheels;
    BikeLights bikeLights;
    engine::Ref<engine::AudioSource> Engine_AudioSource;
    BikeParticles bikeParticles;
    std::array<engine::Ref<engine::GameObject>, 4> Particle{};
    BikeSetting bikeSetting;
    engine::Quaternion SteerRotation = engine::Quaternion::identity();
    bool grounded = true;
    float MotorRotation = 0;
    bool crash = false;
    float steer = 0;
    bool brake = false;
    float slip = 0;
    bool Backward = false;
    float steer2 = 0;
    float accel = 0;
    bool shifmotor = false;
    float curTorque = 100;
    float powerShift = 100;
    bool shift = false;
    float flipRotate = 0;
    float speed = 0;
    float shiftDelay = 0;
    int currentGear = 0;
    bool NeutralGear = true;
    float motorRPM = 0;
    float wantedRPM = 0;
    float w_rotate = 0;
    engine::Ref<engine::Rigidbody> myRigidbody;
    bool shifting = false;
    float Wheelie = 0;
    engine::Quaternion deltaRotation1 = engine::Quaternion::identity();
    engine::Quaternion deltaRotation2 = engine::Quaternion::identity();
    std::array<WheelComponent, 2> wheels{};   // front, rear

    // Hands the bike to the rider (true) or leaves it silent and unbraked (false).
    void SetVehicle_Player(bool active);
    void ShiftUp();
    void ShiftDown();
    // The wheels become plain colliders of their meshes, so a crashed bike tumbles on them.
    void CrashBike();

    // Authoring: run while the bike is built, never during play.
    WheelComponent SetWheelComponent(engine::Transform* wheel, engine::Transform* axle, bool drive, float maxSteer,
                                     float pos_y);
    void SetUP_Vehicle();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;

    void reflect(engine::Reflect& r) override;

private:
    Gearbox gearbox();
    void ReadInput();
    void AutomaticGearbox();
    void Lights();
    void WheelPass(float& rpmSum, int& rpmCount);
    void Nitro(float dt);
    void GroundEffects(size_t index, const engine::WheelHit& hit, float dt);
    void NoContact(size_t index);
    void TorqueAndSteer();
    void EngineSound();
    void Pose(float dt);
};

// An authoring marker on the bike's parts: a ray along forward and a box, in the editor only.
class GizmoObject_Bike : public engine::Component {
public:
    engine::Color GColor = engine::Color::white();
    float GSize = 1;
    void reflect(engine::Reflect& r) override {
        r.field("GColor", GColor);
        r.field("GSize", GSize);
    }
};
