#pragma once
// The player's ragdoll (its state and the knock-down entry so far; the physics ragdoll and the get-up come
// with it).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

enum class RagDoll_State { Idle = 0, Ragdoll = 1, StandingUp = 2, ResettingBones = 3 };

class RagDoll : public engine::Component {
public:
    RagDoll_State _currentState = RagDoll_State::Idle;

    // Throws the player into the ragdoll without an impulse.
    void TriggerRagdoll_NoForce() { _currentState = RagDoll_State::Ragdoll; }

    void reflect(engine::Reflect& r) override {
        r.field("_currentState", _currentState);
        r.method("TriggerRagdoll_NoForce", &RagDoll::TriggerRagdoll_NoForce);
    }
};
