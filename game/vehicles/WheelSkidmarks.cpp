/*
 * Carries one wheel's mark from step to step: the value AddSkidMark returns goes back in on the
 * next step, and a step that lays nothing resets it to -1.
 */
#include "game/vehicles/WheelSkidmarks.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelHit.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Skidmarks.h"

using namespace engine;

void WheelSkidmarks::SetUP_WheelSkid() {
    Transform* parent = transform()->parent();
    // A wheel without a parent leaves aIVehicle null too, so FixedUpdate lays nothing.
    skidCaller = parent ? parent->gameObject() : nullptr;
    wheel_col = GetComponent<WheelCollider>();
    skidmarks = World::get().find_first<Skidmarks>();
    aIVehicle = skidCaller ? skidCaller->GetComponent<AIVehicle>() : nullptr;
}

void WheelSkidmarks::Start() {
    // Overrides the mark set found during setup, even with null if the manager holds none.
    if (AIManager::Instance) skidmarks = AIManager::Instance->skidmarks;
}

void WheelSkidmarks::FixedUpdate() {
    if (!aIVehicle || aIVehicle->vehicleStatus != VehicleStatus::Player || !wheel_col || !skidmarks) {
        lastSkidmark = -1;
        return;
    }
    WheelHit hit;
    const bool grounded = wheel_col->GetGroundHit(hit);
    // An airborne wheel counts as zero slip; abs treats left and right slides alike.
    const float s = grounded ? std::abs(hit.sidewaysSlip) : 0.0f;
    if (s <= startSlipValue) {
        lastSkidmark = -1;
        return;
    }
    Rigidbody* body = skidCaller ? skidCaller->GetComponent<Rigidbody>() : nullptr;
    // Leads the contact by two steps of travel: 30 units/s at a 0.02 s step gives 1.2 units.
    const Vector3 ahead = body ? body->velocity() * (2 * Time::fixedDeltaTime) : Vector3::zero();
    lastSkidmark = skidmarks->AddSkidMark(hit.point + ahead, hit.normal, s * 0.5f, lastSkidmark);
}

void WheelSkidmarks::reflect(Reflect& r) {
    r.field("aIVehicle", aIVehicle);
    r.field("skidCaller", skidCaller);
    r.field("skidmarks", skidmarks);
    r.field("wheel_col", wheel_col);
    r.field("startSlipValue", startSlipValue);
    r.field("lastSkidmark", lastSkidmark);
    r.method("SetUP_WheelSkid", &WheelSkidmarks::SetUP_WheelSkid);
}
