#pragma once
// An on-screen control held by the pointer: raises its down list when pressed and its up list when released
// (pedals, steering, hand brake).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class HoldControl : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    Event<> onDown;
    Event<> onUp;
    bool held = false;

    void OnPointerDown(const PointerEventData&) override {
        held = true;
        onDown.invoke();
    }
    void OnPointerUp(const PointerEventData&) override {
        if (!held) return;
        held = false;
        onUp.invoke();
    }
    // A control switched off while held lets go, so nothing stays pressed behind a hidden panel.
    void OnDisable() override { OnPointerUp({}); }

    void reflect(Reflect& r) override {
        r.field("held", held);
        r.method("Press", &HoldControl::Press);
        r.method("Release", &HoldControl::Release);
    }
    void Press() { OnPointerDown({}); }
    void Release() { OnPointerUp({}); }
};

} // namespace engine
