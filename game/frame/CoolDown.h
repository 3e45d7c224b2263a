#pragma once
// Locks the button above an image for a cool-down time while the image fills up.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"

class CoolDown : public engine::Component {
public:
    engine::Ref<engine::Image> coolImage;   // a child of the button it locks
    float cooldownTime = 1;
    bool isCoolingDown = false;

    // Starts (or restarts from empty) the cool-down.
    void StartCoolDown();
    void Update() override;

    void reflect(engine::Reflect& r) override {
        r.field("cooldownTime", cooldownTime);
        r.field("isCoolingDown", isCoolingDown);
        r.method("StartCoolDown", &CoolDown::StartCoolDown);
    }

private:
    void set_button(bool interactable);
};
