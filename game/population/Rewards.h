#pragma once
// A pooled pickup a dead NPC may drop: money or one consumable, collected by walking or driving into it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Rewards : public engine::Component {
public:
    // 0 to 2 are the consumable indexes of the player's stats.
    enum class Reward_Type { medi_kit = 0, stamina = 1, repair_kit = 2, money = 3 };

    Reward_Type reward_type = Reward_Type::money;
    std::string rewardMessage;
    bool once = true;
    int rewardMoney = 1000;
    bool fixedMoney = false;

    void OnEnable() override { once = true; }
    void OnTriggerEnter(engine::Collider& other) override;
    // Collects without the on-foot test: a car drove into it.
    void Collect_Reward();

    void reflect(engine::Reflect& r) override;

private:
    void Pay();
};
