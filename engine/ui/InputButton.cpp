/*
 * Passes a held state on to the named virtual button, dropping repeats so only changes are posted.
 */
#include "engine/ui/InputButton.h"

#include "engine/input/Input.h"

namespace engine {

void InputButton::set(bool down) {
    if (down == held_) return;
    held_ = down;
    if (!button.empty()) Input::PostButton(button, down);
}

} // namespace engine
