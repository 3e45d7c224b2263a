/*
 * Three trigger callbacks and three collision callbacks all lead to Contact, which filters by tag
 * and raises the list of the phase. Listeners get no arguments, so they cannot tell a trigger from
 * a collision.
 */
#include "game/frame/OnCollisionEvent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

using namespace engine;

void OnCollisionEvent::Contact(const GameObject* other, Phase phase) {
    // An absent object or one with another tag raises nothing.
    if (!other || !other->CompareTag(targetTag)) return;
    switch (phase) {
    case Phase::Enter: triggerEventEnter.invoke(); break;
    case Phase::Stay: triggerEventStay.invoke(); break;
    case Phase::Exit: triggerEventExit.invoke(); break;
    }
}

void OnCollisionEvent::OnTriggerEnter(Collider& c) { Contact(c.gameObject(), Phase::Enter); }
void OnCollisionEvent::OnTriggerStay(Collider& c) { Contact(c.gameObject(), Phase::Stay); }
void OnCollisionEvent::OnTriggerExit(Collider& c) { Contact(c.gameObject(), Phase::Exit); }
void OnCollisionEvent::OnCollisionEnter(const Collision& c) { Contact(c.gameObject(), Phase::Enter); }
void OnCollisionEvent::OnCollisionStay(const Collision& c) { Contact(c.gameObject(), Phase::Stay); }
void OnCollisionEvent::OnCollisionExit(const Collision& c) { Contact(c.gameObject(), Phase::Exit); }
