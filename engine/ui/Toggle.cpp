/*
 * Flips a stored state and copies it to the graphic's enabled flag before listeners are told, so
 * they see the new state.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::show() {
    if (graphic) graphic->enabled = isOn_;
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    show();
}

void Toggle::set_isOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}

bool Toggle::Press() {
    if (!IsInteractable()) return false;
    set_isOn(!isOn_);
    return true;
}

} // namespace engine
