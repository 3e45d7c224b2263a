/*
 * Switches a car from traffic to player control and empties its seat, by throwing the driver out
 * or destroying him. Both removals clear the driver handle, so whichever runs first turns the
 * other into a no-op.
 */
#include "game/vehicles/CarComponents.h"

#include "engine/anim/Animator.h"
#include "game/frame/SoundManager.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficSystem.h"
#include "game/vehicles/MoveObject_UnderGround.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

void CarComponents::Start() {
    if (!driver) return;
    // Set once at start; a driver assigned later gets no carType from here.
    if (auto* anim = driver->gameObject()->GetComponentInChildren<Animator>()) anim->SetFloat("carType", driver_carType);
}

void CarComponents::DriveMode_On() {
    if (vehicleControl) vehicleControl->enabled = true;
    // The enabled test makes the handover count once: nVehicles goes from 10 to 9, and a repeated
    // call leaves it at 9.
    if (trafficCar && trafficCar->enabled) {
        trafficCar->cancel_invoke();
        trafficCar->enabled = false;
        if (TrafficSystem::Instance) TrafficSystem::Instance->nVehicles -= 1;
    }
    transform()->SetParent(nullptr);   // out of the traffic pool
    if (backLight) backLight->SetActive(true);
}

void CarComponents::KnockDriver() {
    if (!driver) return;
    // Must precede KnockOut, which then finds the driver already at the handle.
    if (handleTrigger) driver->set_position(handleTrigger->position());
    if (SoundManager::Instance) SoundManager::Instance->PlayVehicleSFX(SoundManager::Instance->knockDriver, 1);
    if (auto* sink = driver->gameObject()->GetComponent<MoveObject_UnderGround>()) sink->KnockOut();
    driver = nullptr;
}

void CarComponents::Destroy_Driver() {
    if (!driver) return;
    Destroy(driver->gameObject());
    driver = nullptr;
}

void CarComponents::reflect(Reflect& r) {
    r.field("carType", carType);
    r.field("driver_carType", driver_carType);
    r.field("door_Pos", door_Pos);
    r.field("cameraViewSetting", cameraViewSetting);
    // Evaluated on each read, so it follows both removals.
    r.property("hasDriver", [this] { return bool(driver); });
    r.method("DriveMode_On", &CarComponents::DriveMode_On);
    r.method("KnockDriver", &CarComponents::KnockDriver);
    r.method("Destroy_Driver", &CarComponents::Destroy_Driver);
}
