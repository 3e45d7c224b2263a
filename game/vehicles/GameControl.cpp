/*
 * Holds the on-screen control state in static fields and spaces out the get-in and get-out
 * presses. Awake publishes the instance through `manager`, Start takes the camera from AIManager,
 * and Update counts the lockout down and matches the touch controls' visibility to the mode.
 */
#include "game/vehicles/GameControl.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/population/AIManager.h"
#include "game/vehicles/VehicleCamera.h"

using namespace engine;

void GameControl::Awake() {
    controlMode = startMode;
    manager = this;
}

void GameControl::Start() {
    if (AIManager::Instance) vehicleCamera = AIManager::Instance->vehicleCamera;
}

void GameControl::Update() {
    // MoveTowards stops exactly at 0, which the != 0 tests in GetInVehicle and GetOutVehicle
    // depend on.
    drivingTimer = Mathf::MoveTowards(drivingTimer, 0, Time::deltaTime);
    if (touchControls) {
        const bool touch = controlMode == ControlMode::touch;
        if (touchControls->activeSelf() != touch) touchControls->SetActive(touch);
    }
}

void GameControl::OnDestroy() {
    // If a newer instance has already taken over `manager`, the old one must not wipe its inputs
    // on the way out.
    if (manager.get() == this) ResetInputs();
}

// One timer serves both directions: after getting in, a get-out press is ignored for 3 seconds
// too.
void GameControl::GetInVehicle() {
    if (drivingTimer != 0) return;
    drivingTimer = kButtonLockout;
    driving = true;
}

void GameControl::GetOutVehicle() {
    if (drivingTimer != 0) return;
    drivingTimer = kButtonLockout;
    driving = false;
}

void GameControl::CameraSwitch() {
    if (vehicleCamera) vehicleCamera->NextView();
}

void GameControl::ResetInputs() {
    accelFwd = accelBack = steerAmount = 0;
    shift = brake = driving = jump = false;
}

void GameControl::reflect(Reflect& r) {
    r.field("controlMode", controlMode);
    r.field("drivingTimer", drivingTimer);
    r.field("accelFwd", accelFwd);
    r.field("accelBack", accelBack);
    r.field("steerAmount", steerAmount);
    r.field("shift", shift);
    r.field("brake", brake);
    r.field("driving", driving);
    r.method("VehicleAccelForward", &GameControl::VehicleAccelForward);
    r.method("VehicleAccelBack", &GameControl::VehicleAccelBack);
    r.method("VehicleSteer", &GameControl::VehicleSteer);
    r.method("VehicleHandBrake", &GameControl::VehicleHandBrake);
    r.method("VehicleShift", &GameControl::VehicleShift);
    r.method("GetInVehicle", &GameControl::GetInVehicle);
    r.method("GetOutVehicle", &GameControl::GetOutVehicle);
    r.method("Jumping", &GameControl::Jumping);
    r.method("CameraSwitch", &GameControl::CameraSwitch);
}
