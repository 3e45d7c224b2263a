#pragma once
// Switches an NPC's melee hit colliders on for the blow of a strike animation and off after it, so that they
// hurt only while a strike lands and are never among the body's ragdoll colliders.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

class NPC_HitBoxes : public engine::Component {
public:
    // Fist hitboxes and each melee weapon's; a hidden weapon's stays out of play with its weapon.
    std::vector<engine::Ref<engine::GameObject>> hitBoxes;

    void HitBox_On() { show(true); }
    void HitBox_Off() { show(false); }
    void OnDisable() override { show(false); }

    void reflect(engine::Reflect& r) override {
        r.field("hitBoxes", hitBoxes);
        r.method("HitBox_On", &NPC_HitBoxes::HitBox_On);
        r.method("HitBox_Off", &NPC_HitBoxes::HitBox_Off);
    }

private:
    void show(bool on) {
        for (const auto& h : hitBoxes)
            if (h) h->SetActive(on);
    }
};
