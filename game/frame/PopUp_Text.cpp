/*
 * Puts a message on one of two HUD lines by setting its colour and text and then switching its
 * object off and on. A line that is not assigned drops its message silently.
 */
#include "game/frame/PopUp_Text.h"

#include "engine/core/GameObject.h"

using namespace engine;

void PopUp_Text::Awake() {
    // Only the surplus component is destroyed; its game object and siblings stay.
    if (Instance && Instance.get() != this) {
        Destroy(this);
        return;
    }
    Instance = this;
}

void PopUp_Text::WarningMessagePopUP(std::string message) {
    if (!warningText) return;
    warningText->color = warning_textColor;
    warningText->text = std::move(message);
    // Re-activating restarts whatever hides the line after a while.
    warningText->gameObject()->SetActive(false);
    warningText->gameObject()->SetActive(true);
}

void PopUp_Text::RewardMessagePopUp(std::string message) {
    if (!rewardText) return;
    rewardText->color = reward_textColor;
    rewardText->text = std::move(message);
    rewardText->gameObject()->SetActive(false);
    rewardText->gameObject()->SetActive(true);
}
