#pragma once
// The player's health (so far the health value and the melee-hit entry the ragdoll's hard landing uses; the
// gauge, the medical kit, the revive screen and death come with it).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Player_Health : public engine::Component {
public:
    float maxHealth = 100;
    float currentHealth = 100;

    void Start() override { currentHealth = maxHealth; }
    // A melee-strength hit.
    void TakeDamage(float amount) { currentHealth -= amount; }

    void reflect(engine::Reflect& r) override {
        r.field("maxHealth", maxHealth);
        r.field("currentHealth", currentHealth);
        r.method("TakeDamage", &Player_Health::TakeDamage);
    }
};
