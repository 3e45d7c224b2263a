#pragma once
// Switches its own object off when asked: a target for button bindings and clip events.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

class Enable_Disable : public engine::Component {
public:
    void Disable_Object() { gameObject()->SetActive(false); }

    void reflect(engine::Reflect& r) override { r.method("Disable_Object", &Enable_Disable::Disable_Object); }
};
