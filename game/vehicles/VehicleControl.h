#pragma once
// The physics controller of a car the player can drive: steering, motor and brake torque from the controls,
// an automatic or manual five-speed box with reverse, engine speed, grip by slip, nitro, lights, wheel meshes,
// tyre smoke and sounds; on contacts it runs over pedestrians, knocks other cars into a skid and loses health.
#include <array>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

struct Gearbox;
class AIVehicle;
class DetachObjects;
class SoundManager;

class VehicleControl : public engine::Component {
public:
    // The name a wheel mesh's collider object takes: the mesh's name followed by this.
    static constexpr const char* kColliderSuffix = "_Collider";

    struct ConnectWheel {
        bool frontWheelDrive = true;
        engine::Ref<engine::Transform> frontRight, frontLeft;
        bool backWheelDrive = true;
        engine::Ref<engine::Transform> backRight, backLeft;
        void reflect(engine::Reflect& r);
    };
    struct WheelSetting {
        float Radius = 0.4f;
        float Weight = 1000;
        float Distance = 0.2f;
        void reflect(engine::Reflect& r);
    };
    struct CarWheels {
        ConnectWheel wheels;
        WheelSetting setting;
        void reflect(engine::Reflect& r);
    };
    struct CarLights {
        std::vector<engine::Ref<engine::Light>> brakeLights;
        std::vector<engine::Ref<engine::Light>> reverseLights;
        float lightIntensity = 8;
        void reflect(engine::Reflect& r);
    };
    struct CarParticles {
        engine::Template brakeParticlePerfab;   // the tyre-smoke object; optional
        engine::Ref<engine::ParticleSystem> shiftParticle1, shiftParticle2;
    };
    struct CarSetting {
        bool showNormalGizmos = false;
        engine::Ref<engine::Transform> carSteer;
        float springs = 25000;
        float dampers = 1500;
        float carPower = 120;
        float shiftPower = 150;
        float brakePower = 8000;
        engine::Vector3 shiftCentre{0, -0.8f, 0};
        float maxSteerAngle = 25;
        float shiftDownRPM = 1500;
        float shiftUpRPM = 2500;
        float idleRPM = 500;
        float stiffness = 2;
        bool automaticGear = true;
        std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};
        float LimitBackwardSpeed = 60;
        float LimitForwardSpeed = 220;
        void reflect(engine::Reflect& r);
    };
    struct WheelComponent {
        engine::Ref<engine::Transform> wheel;
        engine::Ref<engine::WheelCollider> collider;
        engine::Vector3 startPos{};
        float rotation = 0;
        float rotation2 = 0;
        float maxSteer = 0;
        bool drive = false;
        float pos_y = 0;
        void reflect(engine::Reflect& r);
    };

    bool once = true;
    float onceTimer = 0;
    engine::Ref<AIVehicle> AIVScript;
    CarWheels carWheels;
    CarLights carLights;
    engine::Ref<SoundManager> SM;
    engine::Ref<engine::AudioSource> Engine_AudioSourec;
    CarParticles carParticles;
    CarSetting carSetting;
    float steer = 0;
    float accel = 0;
    bool brake = false;
    bool shifmotor = false;
    float curTorque = 100;
    float powerShift = 100;
    bool shift = false;
    float speed = 0;
    float lastSpeed = -10;
    float shiftDelay = 0;
    int currentGear = 0;
    bool NeutralGear = true;
    float motorRPM = 0;
    bool Backward = false;
    float wantedRPM = 0;
    float w_rotate = 0;
    float slip = 1.5f;
    float slip2 = 0;
    std::array<engine::Ref<engine::GameObject>, 4> Particle{};
    engine::Vector3 steerCurAngle{};
    engine::Ref<engine::Rigidbody> myRigidbody;
    std::array<WheelComponent, 4> wheels{};   // front right, front left, back right, back left
    std::vector<engine::Ref<DetachObjects>> frontDetachs, backDetachs;
    std::vector<engine::Ref<DetachObjects>> tempDetachs;   // detached since the last repair; may repeat

    // Knocks loose a random part on the side facing the hitter; beside or at the centre counts as behind.
    void ActivateRandomDetach(engine::Transform* tf);
    void Activate_SpecificDetach(bool front, int index);
    void Reset_DetachObjects();

    // Hands the car to the player (true) or parks it braked and silent (false).
    void SetVehicle_Player(bool active);
    void ShiftUp();
    void ShiftDown();

    // Authoring: run while the car is built, never during play.
    WheelComponent SetWheelComponent(engine::Transform* wheel, float maxSteer, bool drive, float pos_y);
    void SetUP_Vehicle();
    void Disable_CarWheels();
    void SetAuto_Front_Wheel();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionStay(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void reflect(engine::Reflect& r) override;

private:
    void DetachFrom(std::vector<engine::Ref<DetachObjects>>& list, int index);
    Gearbox gearbox();
    void ReadInput();
    void AutomaticGearbox();
    void Lights();
    void WheelPass(float& rpmSum, int& rpmCount);
    void Nitro(float dt);
    void GroundEffects(size_t index, WheelComponent& w, const engine::WheelHit* hit, float dt);
    void TorqueAndSteer();
    void EngineSound();
};
