#pragma once
// An on-screen button that holds a named virtual button ("Jump", "Sprint", ...) while a pointer presses it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class InputButton : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    std::string button;

    bool held() const { return held_; }

    void OnPointerDown(const PointerEventData&) override { set(true); }
    void OnPointerUp(const PointerEventData&) override { set(false); }
    // A button hidden under a finger lets go, or its virtual button would stay held.
    void OnDisable() override { set(false); }

    void reflect(Reflect& r) override {
        r.field("button", button);
        r.property("held", [this] { return held_; });
    }

private:
    void set(bool down);
    bool held_ = false;
};

} // namespace engine
