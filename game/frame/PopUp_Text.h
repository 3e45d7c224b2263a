/*
 * Declares the HUD message component that other code reaches through Instance. The two lines are
 * independent, each with its own text and colour, so a reward does not replace a warning.
 */
#pragma once
// Shows the warning and reward lines of the HUD.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

class PopUp_Text : public engine::Component {
public:
    static inline engine::Ref<PopUp_Text> Instance;

    engine::Ref<engine::Text> warningText;
    engine::Ref<engine::Text> rewardText;
    engine::Color warning_textColor = engine::Color::red();
    engine::Color reward_textColor = engine::Color::green();

    void Awake() override;
    void WarningMessagePopUP(std::string message);
    void RewardMessagePopUp(std::string message);

    void reflect(engine::Reflect& r) override {
        r.field("warningText", warningText);
        r.field("rewardText", rewardText);
        // The getter runs at read time, so it gives the current text, or an empty string while no
        // line is assigned.
        r.property("warning", [this] { return warningText ? warningText->text : std::string(); });
        r.property("reward", [this] { return rewardText ? rewardText->text : std::string(); });
        r.method("WarningMessagePopUP", &PopUp_Text::WarningMessagePopUP);
        r.method("RewardMessagePopUp", &PopUp_Text::RewardMessagePopUp);
    }
};
