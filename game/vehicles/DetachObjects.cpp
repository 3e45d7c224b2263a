/*
 * Turns a car part from a rigid child into a loose body and back. SetUp_Detach records the hinge
 * values and the local pose that ActivateDetach and ResetDetach rely on, so it has to run before
 * either. After a detach, Update waits until there is no hinge, then cuts the part from its
 * parent.
 */
#include "game/vehicles/DetachObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/frame/SoundManager.h"
#include "game/vehicles/FarObjectRemover.h"

using namespace engine;

void DetachObjects::SetAttached(bool attached) {
    // Attached, the part's body leaves the world too: a kinematic body riding a driven car still tugs at it.
    if (auto* body = GetComponent<Rigidbody>()) {
        body->isKinematic = attached;
        body->enabled = !attached;
    }
    if (auto* col = GetComponent<Collider>()) col->enabled = !attached;
}

void DetachObjects::SetUp_Detach() {
    detach_ON = false;
    HingeJoint* hinge = GetComponent<HingeJoint>();
    if (hinge_Detach && hinge) {
        // The hinge is destroyed further down, so all that AddHinge needs to rebuild it has to be
        // copied first.
        connectedRB = hinge->connectedBody;
        axis = hinge->axis;
        Anchor = hinge->anchor;
        min_Limit = hinge->limits.min;
        max_Limit = hinge->limits.max;
        breakForce = hinge->breakForce;
    }
    SetAttached(true);
    parent = transform()->parent();
    pos = transform()->localPosition();
    rot = transform()->localRotation();
    if (hinge_Detach && hinge) Destroy(hinge);
    joint = nullptr;
    Log::info("Detach Set UP Completed");
}

void DetachObjects::AddHinge() {
    // ResetDetach leaves an unbroken hinge in place, and the next detach keeps using it.
    if (joint) return;
    auto* h = gameObject()->AddComponent<HingeJoint>();
    h->connectedBody = connectedRB;
    h->anchor = Anchor;
    h->axis = axis;
    h->useLimits = true;
    h->limits.max = max_Limit;
    h->limits.min = min_Limit;
    h->breakForce = breakForce;
    joint = h;
}

void DetachObjects::ActivateDetach() {
    if (detach_ON) return;
    detach_ON = true;
    SetAttached(false);   // the body first: the hinge needs it in the world
    if (hinge_Detach) AddHinge();
}

void DetachObjects::ResetDetach() {
    detach_ON = false;
    SetAttached(true);
    if (auto* remover = GetComponent<FarObjectRemover>()) remover->enabled = false;
    if (auto* body = GetComponent<Rigidbody>()) {
        body->set_velocity({});
        body->set_angularVelocity({});
    }
    transform()->SetParent(parent.get(), false);
    // The saved pose is relative to the parent, so it is written after the reparenting.
    transform()->set_localPosition(pos);
    transform()->set_localRotation(rot);
}

void DetachObjects::Update() {
    // With hinge_Detach false there is no joint, so the part drops on the first Update after the
    // detach. A null parent marks the drop as done, which keeps the sound to one play.
    if (!detach_ON || joint || !transform()->parent()) return;
    transform()->SetParent(nullptr);
    // Lying on the road it may be cleared away once far and unseen.
    if (auto* remover = GetComponent<FarObjectRemover>()) remover->enabled = true;
    if (SoundManager::Instance) SoundManager::Instance->PlayVehicleSFX(SoundManager::Instance->detachObjects, 1);
}

void DetachObjects::reflect(Reflect& r) {
    r.field("hinge_Detach", hinge_Detach);
    r.field("detach_ON", detach_ON);
    r.field("min_Limit", min_Limit);
    r.field("max_Limit", max_Limit);
    r.field("breakForce", breakForce);
    r.method("ActivateDetach", &DetachObjects::ActivateDetach);
    r.method("ResetDetach", &DetachObjects::ResetDetach);
}
