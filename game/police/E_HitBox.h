#pragma once
// The damage of one NPC strike, on each melee hit collider ("hitbox_E"); armed again whenever it is switched on,
// so one swing hurts once.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class E_HitBox : public engine::Component {
public:
    bool hitOnce = true;
    float damage = 5;

    void OnEnable() override { hitOnce = true; }

    void reflect(engine::Reflect& r) override {
        r.field("hitOnce", hitOnce);
        r.field("damage", damage);
    }
};
