#pragma once
// The bridge between the on-screen driving controls and the vehicle code: the HUD writes pedals, steering,
// hand brake, nitro and get-in/out into static fields that the controllers read.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "game/vehicles/ControlMode.h"

class VehicleCamera;

class GameControl : public engine::Component {
public:
    static inline engine::Ref<GameControl> manager;
    static inline float accelFwd = 0;
    static inline float accelBack = 0;     // used by the controllers whenever accelFwd is 0
    static inline float steerAmount = 0;
    static inline bool shift = false;      // nitro requested; cleared by the controller that cannot serve it
    static inline bool brake = false;
    static inline bool driving = false;
    static inline bool jump = false;
    // The mode a new instance takes: simple on the desktop, touch when the command line asks for it.
    static inline ControlMode startMode = ControlMode::simple;
    // The lockout a get-in or get-out press starts, seconds.
    static constexpr float kButtonLockout = 3;

    ControlMode controlMode = ControlMode::simple;
    engine::Ref<engine::GameObject> getInVehicle;
    engine::Ref<engine::GameObject> touchControls;   // shown only in touch mode
    engine::Ref<VehicleCamera> vehicleCamera;
    float drivingTimer = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void VehicleAccelForward(float v) { accelFwd = v; }
    void VehicleAccelBack(float v) { accelBack = v; }
    void VehicleSteer(float v) { steerAmount = v; }
    void VehicleHandBrake(bool v) { brake = v; }
    void VehicleShift(bool v) { shift = v; }
    void GetInVehicle();
    void GetOutVehicle();
    void Jumping() { jump = true; }
    void CameraSwitch();

    // Back to the defaults of a fresh game (the statics outlive scenes).
    static void ResetInputs();

    void reflect(engine::Reflect& r) override;
};
