#pragma once
// The on-foot controller of the player (look sensitivity so far; movement comes with the on-foot controller).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class ThirdPersonController : public engine::Component {
public:
    // A sensitivity never reaches zero: the camera divides by it.
    static constexpr float kMinSensitivity = 0.05f;

    float main_Sensitivity = 1;
    float current_Sensitivity = 1;

    // Rescales the current sensitivity to the new main factor.
    void Set_Main_Sensitivity(float m);

    void reflect(engine::Reflect& r) override {
        r.field("main_Sensitivity", main_Sensitivity);
        r.field("current_Sensitivity", current_Sensitivity);
        r.method("Set_Main_Sensitivity", &ThirdPersonController::Set_Main_Sensitivity);
    }
};
