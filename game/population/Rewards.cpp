/*
 * Pays a pickup's content to the player's stats with a sound and a popup, then deactivates the
 * object; once guards the trigger path against a second payment and is raised again by OnEnable
 * when the pickup is reused.
 */
#include "game/population/Rewards.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/SoundManager.h"

using namespace engine;

void Rewards::OnTriggerEnter(Collider& other) {
    if (!once || !other.gameObject() || !other.gameObject()->CompareTag("Player")) return;
    once = false;
    Pay();
}

// Does not test once, but clears it so that a later trigger pays nothing.
void Rewards::Collect_Reward() {
    once = false;
    Pay();
}

void Rewards::Pay() {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlaySFX_player(s->collect_Item, 1);
    std::string line;
    Player_Stats* stats = Player_Stats::Instance.get();
    if (reward_type == Reward_Type::money) {
        // Up to but excluding twice the amount.
        int amount = fixedMoney ? rewardMoney : Random::Range(rewardMoney, 2 * rewardMoney);
        if (stats) stats->Reward_Money(amount);
        line = "+ " + std::to_string(amount);
    } else {
        // Only values 0 to 2 get here, so the cast is a valid consumable index.
        if (stats) stats->Reward_MISC(int(reward_type), 1);
        line = rewardMessage;
    }
    if (PopUp_Text* p = PopUp_Text::Instance.get()) p->RewardMessagePopUp(line);
    gameObject()->SetActive(false);
}

void Rewards::reflect(Reflect& r) {
    r.field("reward_type", reward_type);
    r.field("rewardMessage", rewardMessage);
    r.field("once", once);
    r.field("rewardMoney", rewardMoney);
    r.field("fixedMoney", fixedMoney);
    r.method("Collect_Reward", &Rewards::Collect_Reward);
}
