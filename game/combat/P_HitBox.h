#pragma once
// One of the player's melee hit colliders (tagged "hitbox_P"): armed anew on each activation, so it hits at most
// one NPC per swing; the NPC's hit handling reads its fields.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class P_HitBox : public engine::Component {
public:
    bool hitOnce = true;
    int id_Hurt = 0;       // the hurt animation an NPC hit from the front plays
    float damage = 20;

    void OnEnable() override { hitOnce = true; }
    void Set_Hurt_ID(int value) { id_Hurt = value; }

    void reflect(engine::Reflect& r) override {
        r.field("hitOnce", hitOnce);
        r.field("id_Hurt", id_Hurt);
        r.field("damage", damage);
        r.method("Set_Hurt_ID", &P_HitBox::Set_Hurt_ID);
    }
};
