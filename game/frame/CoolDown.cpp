#include "game/frame/CoolDown.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"

using namespace engine;

void CoolDown::set_button(bool interactable) {
    if (!coolImage) return;
    if (auto* b = Selectable::InParents<Button>(*coolImage->gameObject())) b->interactable = interactable;
}

void CoolDown::StartCoolDown() {
    isCoolingDown = true;
    set_button(false);
    if (coolImage) coolImage->fillAmount = 0;
}

void CoolDown::Update() {
    if (!isCoolingDown) return;
    float fill = coolImage ? coolImage->fillAmount : 0;
    // A cool-down of no length is over at once (and must not divide 0 by 0 in a frame of no time).
    fill = cooldownTime > 0 ? fill + Time::deltaTime / cooldownTime : 1;
    if (fill >= 1) {
        fill = 1;
        isCoolingDown = false;
        set_button(true);
    }
    if (coolImage) coolImage->fillAmount = fill;
}
