#pragma once
// A pressable button: its on-click list runs when pressed while interactable.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;

    // The label: the first text below the button, or empty.
    std::string label() const;
    // Presses the button as the pointer would; false when it cannot be pressed.
    bool Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }

    void reflect(Reflect& r) override {
        r.field("interactable", interactable);
        r.method("Press", &Button::Press);
        r.property("label", [this] { return label(); });
    }
};

} // namespace engine
