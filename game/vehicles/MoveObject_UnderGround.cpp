/*
 * Optionally turns a body into a ragdoll, waits, then lowers it through the ground and destroys or
 * deactivates it. Enabling starts this by itself when moveDownOnEnable is set; otherwise a call to
 * KnockOut does. Both ways end in the Sink sequence, which is spread over frames.
 */
#include "game/vehicles/MoveObject_UnderGround.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

void MoveObject_UnderGround::OnEnable() {
    if (!objectTo_Move) objectTo_Move = transform();
    if (!moveDownOnEnable) return;
    if (hasRagDoll) KnockOut();
    else start_sequence(Sink());
}

void MoveObject_UnderGround::KnockOut() {
    // Repeats the default from OnEnable, so KnockOut does not depend on that having run.
    if (!objectTo_Move) objectTo_Move = transform();
    GameObject* body = objectTo_Move->gameObject();
    for (Rigidbody* rb : body->GetComponentsInChildren<Rigidbody>(true)) rb->isKinematic = false;
    for (Collider* c : body->GetComponentsInChildren<Collider>(true)) c->enabled = true;
    if (pelvis)
        if (auto* rb = pelvis->gameObject()->GetComponent<Rigidbody>())
            rb->AddForce(transform()->forward() * -kKnockImpulse, ForceMode::Impulse);
    // A running animator would keep posing the bones against the ragdoll physics.
    if (auto* anim = GetComponent<Animator>()) anim->enabled = false;
    transform()->SetParent(nullptr);
    start_sequence(Sink());
}

Sequence MoveObject_UnderGround::Sink() {
    co_await Wait::seconds(onGround_Time);
    if (objectTo_Move)
        for (Collider* c : objectTo_Move->gameObject()->GetComponentsInChildren<Collider>(true)) c->enabled = false;
    float left = moveDown_Time;
    while (left > 0) {
        left -= Time::deltaTime;
        // With the default moveDown_Time of 3 the body ends about 3 units lower.
        if (objectTo_Move) objectTo_Move->set_position(objectTo_Move->position() + Vector3{0, -Time::deltaTime, 0});
        co_await Wait::frame();
    }
    if (Destroy_Object) Destroy(gameObject());
    else gameObject()->SetActive(false);
}

void MoveObject_UnderGround::reflect(Reflect& r) {
    r.field("onGround_Time", onGround_Time);
    r.field("moveDown_Time", moveDown_Time);
    r.field("Destroy_Object", Destroy_Object);
    r.field("hasRagDoll", hasRagDoll);
    r.field("moveDownOnEnable", moveDownOnEnable);
    r.method("KnockOut", &MoveObject_UnderGround::KnockOut);
}
