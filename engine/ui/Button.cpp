/*
 * Looks up a button's caption among its children and runs the click list only while the button is
 * interactable.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Text.h"

namespace engine {

std::string Button::label() const {
    auto* t = GetComponentInChildren<Text>();
    return t ? t->text : std::string();
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.invoke();
    return true;
}

} // namespace engine
