#pragma once
// The melee fighter an NPC turns into when attacked: here only its hand-back to pedestrian mode; switched on
// and off by the NPC's health.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class AI_Mele : public engine::Component {
public:
    AI_Mele() { enabled = false; }
    void EnemyModeOFF();
    void reflect(engine::Reflect& r) override { r.method("EnemyModeOFF", &AI_Mele::EnemyModeOFF); }
};
