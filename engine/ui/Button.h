#pragma once
// A pressable button: its on-click list runs when pressed while interactable.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    Event<> onClick;

    // The label: the first text below the button, or empty.
    std::string label() const;
    // Reachable by the pointer: active, enabled, interactable (also through its groups) and not covered by a
    // visible blocking group of a canvas drawn above it.
    bool IsInteractable() const;
    // Presses the button as the pointer would; false when it cannot be pressed.
    bool Press();

    void reflect(Reflect& r) override {
        r.field("interactable", interactable);
        r.method("Press", &Button::Press);
    }
};

} // namespace engine
