#pragma once
// Hands the collisions of the player's blocker body to the player's health: bodies meet the kinematic blocker,
// not the capsule controller on the player's root.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collision.h"
#include "game/player/Player_Health.h"

class Player_ContactRelay : public engine::Component {
public:
    engine::Ref<Player_Health> health;

    void OnCollisionEnter(const engine::Collision& collision) override {
        if (health) health->OnCollisionEnter(collision);
    }

    void reflect(engine::Reflect& r) override { r.field("health", health); }
};
