/*
 * Puts a rider already on the bike onto its seat at the start, switches the controller on when the
 * player takes over, and turns the rider into a ragdoll when he is knocked off.
 */
#include "game/vehicles/BikeComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/BikeControl_Bike.h"

using namespace engine;

namespace {
// How long a knocked-off rider lies in the road.
constexpr float kRiderRemoval = 10;
} // namespace

void BikeComponents::Start() {
    if (driver && sitPoint) driver->SetPositionAndRotation(sitPoint->position(), sitPoint->rotation());
}

void BikeComponents::DriveMode_On() {
    if (bikeControl) bikeControl->enabled = true;
    transform()->root()->SetParent(nullptr);
}

void BikeComponents::KnockDriver() {
    Transform* rider = driver.get();
    if (!rider) return;
    GameObject* o = rider->gameObject();
    // The animator has to stop first, or it would go on posing the bones that physics is about to
    // move.
    if (auto* a = o->GetComponent<Animator>()) a->enabled = false;
    for (Rigidbody* b : o->GetComponentsInChildren<Rigidbody>(true)) b->isKinematic = false;
    for (Collider* c : o->GetComponentsInChildren<Collider>(true)) c->enabled = true;
    Destroy(o, kRiderRemoval);
    // Once unparented he stays where he fell while the bike rides away. Clearing `driver` makes a
    // second knock return at the null check.
    rider->SetParent(nullptr);
    driver = nullptr;
}

void BikeComponents::reflect(Reflect& r) {
    r.field("bikeControl", bikeControl);
    r.field("handleTrigger", handleTrigger);
    r.field("sitPoint", sitPoint);
    r.field("driver", driver);
    r.field("rightHand", rightHand);
    r.field("leftHand", leftHand);
    r.field("rightFoot", rightFoot);
    r.field("leftFoot", leftFoot);
    r.field("myBike", myBike);
    r.method("DriveMode_On", &BikeComponents::DriveMode_On);
    r.method("KnockDriver", &BikeComponents::KnockDriver);
}
