#pragma once
// Locks a button for an interval after use, dimmed, with an image filling up as the lock runs out.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

class Button_Disable_Timer : public engine::Component {
public:
    float Button_Disable_Interval = 30;
    engine::Ref<engine::Image> Button_Img;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> button;
    float timer = 0;

    // Starts (or restarts) the lock; the component runs until it ends, then switches itself off.
    void EnableButtonTimer();
    void Update() override;

    void reflect(engine::Reflect& r) override {
        r.field("Button_Disable_Interval", Button_Disable_Interval);
        r.field("timer", timer);
        r.method("EnableButtonTimer", &Button_Disable_Timer::EnableButtonTimer);
    }
};
