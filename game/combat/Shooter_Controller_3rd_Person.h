#pragma once
// The player's combat controller (the aim-assist switch and the hooks the on-foot controller calls so far;
// fighting comes with the combat controller).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

class Shooter_Controller_3rd_Person : public engine::Component {
public:
    bool AimAssist = true;
    engine::Ref<engine::GameObject> meleUI;   // the hand-combat panel
    engine::Ref<engine::Button> openWheel;    // opens the weapon wheel
    float lookWeight = 1;                     // how far the head turns toward the aim

    // Leaves aim mode; nothing to leave until aiming exists.
    void ResetAiming() {}
    // Back to fists; fists are all there is until weapons exist.
    void Reset_to_Hand_Combat() {}
    // The player died: back to fists, as on any other reset.
    void Death() { Reset_to_Hand_Combat(); }

    void reflect(engine::Reflect& r) override {
        r.field("AimAssist", AimAssist);
        r.field("meleUI", meleUI);
        r.field("openWheel", openWheel);
        r.field("lookWeight", lookWeight);
        r.method("ResetAiming", &Shooter_Controller_3rd_Person::ResetAiming);
        r.method("Reset_to_Hand_Combat", &Shooter_Controller_3rd_Person::Reset_to_Hand_Combat);
        r.method("Death", &Shooter_Controller_3rd_Person::Death);
    }
};
