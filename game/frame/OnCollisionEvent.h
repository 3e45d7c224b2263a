#pragma once
// Raises scene event lists when an object with the target tag enters, stays in or leaves a trigger or contact.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

class OnCollisionEvent : public engine::Component {
public:
    engine::Event<> triggerEventEnter;
    engine::Event<> triggerEventStay;
    engine::Event<> triggerEventExit;
    std::string targetTag = "Player";

    enum class Phase { Enter, Stay, Exit };
    // Raises the list of that phase when `other` carries the target tag.
    void Contact(const engine::GameObject* other, Phase phase);

    void OnTriggerEnter(engine::Collider& c) override;
    void OnTriggerStay(engine::Collider& c) override;
    void OnTriggerExit(engine::Collider& c) override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionStay(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;

    void reflect(engine::Reflect& r) override { r.field("targetTag", targetTag); }
};
