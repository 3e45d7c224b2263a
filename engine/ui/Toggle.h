#pragma once
// An on/off switch: a click flips it; its check mark shows while on.
//
// Setting isOn in code (SetIsOnWithoutNotify) does not raise onValueChanged: code that restores a stored
// state would otherwise write it straight back. A click, Press() and set_isOn() act as the user and raise it
// when the state changes.
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
public:
    Event<bool> onValueChanged;
    Ref<Image> graphic;   // the check mark: enabled while on

    bool isOn() const { return isOn_; }
    void set_isOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Flips it as a click would; false when it cannot be pressed.
    bool Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
    void Awake() override { show(); }

    void reflect(Reflect& r) override {
        r.field("interactable", interactable);
        r.property("isOn", [this] { return isOn_; });
        r.method("SetIsOn", &Toggle::set_isOn);
        r.method("Press", &Toggle::Press);
    }

private:
    void show();
    bool isOn_ = true;
};

} // namespace engine
