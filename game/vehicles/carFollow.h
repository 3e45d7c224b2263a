/*
 * Each update eases this object's transform toward the target's position plus an offset, then
 * turns it to face lookTarget. Either reference may be unset, which skips its step.
 */
#pragma once
// A simple smoothing follow camera; nothing in the game uses it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

class carFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float speed = 5;
    // Added in world axes, so it does not turn with the target.
    engine::Vector3 offset{0, 3, -6};
    engine::Ref<engine::Transform> lookTarget;

    void Update() override {
        engine::Transform* me = transform();
        // Speed times deltaTime is the share of the gap closed: 5 at 0.02 s closes a tenth.
        if (target)
            me->set_position(engine::Vector3::Lerp(me->position(), target->position() + offset,
                                                   speed * engine::Time::deltaTime));
        // Turns toward the look target's position.
        if (lookTarget) me->LookAt(lookTarget->position());
    }
    void reflect(engine::Reflect& r) override {
        r.field("target", target);
        r.field("speed", speed);
        r.field("offset", offset);
        r.field("lookTarget", lookTarget);
    }
};
