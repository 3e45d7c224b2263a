#pragma once
// The player's combat controller (the aim-assist switch so far; fighting comes with the combat controller).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Shooter_Controller_3rd_Person : public engine::Component {
public:
    bool AimAssist = true;

    void reflect(engine::Reflect& r) override { r.field("AimAssist", AimAssist); }
};
