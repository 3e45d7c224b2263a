// The reward pickups and their pool: how the ring is filled and handed out, what a pickup pays and shows, and
// that it is collected once, on foot by the player or by a car.
#include <set>
#include <string>

#include "NpcTestScene.h"
#include "content/RewardPickups.h"
#include "engine/audio/Mixer.h"
#include "engine/physics/SphereCollider.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Text.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/population/Rewards.h"

using namespace engine;

namespace {

// Builds a scene with a player, stats and a HUD text, then checks how the manager's ring of
// pickups is filled, handed out and collected. make_with must run before a test uses stats, popup
// or line(), because it sets those pointers. Tests drop a pickup with SpawnReward at a spot, then
// collect it by calling OnTriggerEnter with a tagged collider or Collect_Reward directly, so no
// physics contact is needed. The outcome is read from the money or item counts, the popup's text,
// the sounds played and the pickup's active flag.
struct RewardsTest : NpcTestScene {
    Player_Stats* stats = nullptr;
    PopUp_Text* popup = nullptr;

    // The Instance pointers are static and outlive a test, so they are cleared before make_with
    // adds new components.
    void SetUp() override {
        NpcTestScene::SetUp();
        SaveFile::reload();
        Player_Stats::Instance = nullptr;
        PopUp_Text::Instance = nullptr;
    }
    // The templates and slot count are set inside the build callback, so the ring is already
    // filled from them when make returns. The callback captures the parameters by reference and
    // moves the templates out.
    void make_with(std::vector<Template> rewards, int slots = 10) {
        make(60, [&] {
            ai->Rewards = std::move(rewards);
            ai->rewardPoolSize = slots;
            stats = player->AddComponent<Player_Stats>();
            // The order matters: consumable pickups are checked by index, with 0 the Medical Kit,
            // 1 the Stamina Drink and 2 the Repair Kit.
            stats->MISC = {MISC_Info{0, "Medical Kit", 500, ""}, MISC_Info{0, "Stamina Drink", 300, ""},
                           MISC_Info{0, "Repair Kit", 800, ""}};
            GameObject* hud = GameObject::Create("HUD");
            popup = GameObject::Create("PopUp_Text", hud->transform())->AddComponent<PopUp_Text>();
            popup->rewardText = GameObject::Create("Reward", popup->transform())->AddComponent<Text>();
        });
    }
    Transform* spot(float x) {
        GameObject* o = GameObject::Create("Spot");
        o->transform()->set_position({x, 0, 0});
        return o->transform();
    }
    // The tag decides whether a pickup reacts; the name is set to the same word.
    static Collider* toucher(const char* tag) {
        GameObject* o = GameObject::Create(tag);
        o->tag = tag;
        return o->AddComponent<SphereCollider>();
    }
    std::string line() const { return popup->rewardText->text; }
};

TEST_F(RewardsTest, TheRingTakesTheFirstTemplateInEvenSlotsAndADrawOfTheOthersInOdd) {
    make_with(content::reward_templates());
    ASSERT_EQ(ai->RewardPool.size(), 10u);
    std::set<std::string> odd;
    for (size_t i = 0; i < ai->RewardPool.size(); ++i) {
        GameObject* r = ai->RewardPool[i].get();
        EXPECT_FALSE(r->activeSelf()) << "waiting, unseen";
        // With ten slots, 0, 2, 4, 6 and 8 hold the first template and the five odd ones draw from
        // the rest. The set keeps distinct names, so its size shows that the draws differ.
        if (i % 2 == 0)
            EXPECT_EQ(r->name, "Reward_Money") << i;
        else {
            EXPECT_NE(r->name, "Reward_Money") << i;
            odd.insert(r->name);
        }
        EXPECT_EQ(r->tag, "reward");
    }
    EXPECT_GE(odd.size(), 2u) << "drawn, not always the same";
}

TEST_F(RewardsTest, OddPoolShapesFillWhatTheyCanAndDropNothingWhenEmpty) {
    struct Case {
        int templates, slots;
        size_t pooled;
        bool warned;
    };
    // One template fills the odd slots too, as there are no others to draw from. A single slot is
    // slot 0, which is even and so takes the first template. No templates or no slots both give an
    // empty ring and the same warning.
    const Case cases[] = {{1, 10, 10, false}, {4, 1, 1, false}, {0, 10, 0, true}, {4, 0, 0, true}};
    for (const Case& c : cases) {
        // Each case needs its own world, manager and log; a warning left from an earlier case
        // would otherwise satisfy or break the check on this one.
        World::reset();
        AIManager::Instance = nullptr;
        Log::clear();
        std::vector<Template> all = content::reward_templates();
        // Shrinking cuts from the end, so a count of 1 keeps the money template.
        all.resize(size_t(c.templates));
        make_with(all, c.slots);
        EXPECT_EQ(ai->RewardPool.size(), c.pooled) << c.templates << " " << c.slots;
        EXPECT_EQ(Log::contains("no reward templates"), c.warned);
        for (const auto& r : ai->RewardPool) EXPECT_EQ(r->name, "Reward_Money") << "one template fills every slot";
        ai->SpawnReward(spot(3));   // an empty ring drops nothing, and does not fail
        frames(1);
    }
}

TEST_F(RewardsTest, TheEleventhDropMovesTheFirstCollectedOrNot) {
    make_with(content::reward_templates());
    // This points to the object, not to a slot, so it stays valid while the ring rotates.
    GameObject* first = ai->RewardPool.front().get();
    // Each drop takes the front pickup and puts it at the back, so after ten drops the first one
    // is at the front again.
    for (int i = 0; i < 10; ++i) ai->SpawnReward(spot(float(i)));
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), Vector3(0, 0.5f, 0));
    // Collecting hides the pickup but leaves its place in the ring unchanged, so the next drop
    // still reuses it.
    first->GetComponent<Rewards>()->Collect_Reward();
    EXPECT_FALSE(first->activeSelf());
    ai->SpawnReward(spot(40));
    EXPECT_TRUE(first->activeSelf()) << "shown again where the eleventh dropped";
    EXPECT_EQ(first->transform()->position(), Vector3(40, 0.5f, 0));
    EXPECT_TRUE(first->GetComponent<Rewards>()->once) << "re-armed when shown";
    EXPECT_EQ(ai->RewardPool.back().get(), first);
}

TEST_F(RewardsTest, MoneyPaysFromTheAmountUpToTwiceItAndShowsIt) {
    // With one slot, every drop shows the same pickup again and re-arms it, so r stays the right
    // one for all 120 rounds.
    make_with({content::reward_templates()[0]}, 1);
    Rewards* r = ai->RewardPool.front()->GetComponent<Rewards>();
    for (bool fixed : {false, true}) {
        r->fixedMoney = fixed;
        for (int i = 0; i < 60; ++i) {
            ai->SpawnReward(spot(1));
            int before = stats->money;
            // Clearing the record each round lets the size check below prove exactly one sound per
            // pickup.
            forget_played();
            r->OnTriggerEnter(*toucher("Player"));
            int paid = stats->money - before;
            EXPECT_GE(paid, 1000);
            // Together with the lower bound, 1001 means exactly 1000 when the amount is fixed;
            // otherwise 1000 to 1999 is accepted.
            EXPECT_LT(paid, fixed ? 1001 : 2000);
            EXPECT_EQ(line(), "+ " + std::to_string(paid));
            ASSERT_EQ(played().size(), 1u);
            EXPECT_EQ(played()[0].clip, "pickup");
            EXPECT_FLOAT_EQ(played()[0].volume, 1);
        }
    }
    // The stored value is the running total over all rounds, not the last payment.
    int saved = 0;
    ASSERT_TRUE(SaveFile::Load("money", saved));
    EXPECT_EQ(saved, stats->money);
}

TEST_F(RewardsTest, AConsumableAddsOneAndShowsItsMessage) {
    make_with(content::reward_templates(), 10);
    std::vector<Template> all = content::reward_templates();
    struct Case {
        size_t templateIndex;
        int misc;
        const char* message;
    };
    // Template 0 is money, so each consumable's template index is one above its MISC index.
    const Case cases[] = {{1, 0, "+1 Medical Kit"}, {2, 1, "+1 Stamina Drink"}, {3, 2, "+1 Repair Kit"}};
    for (const Case& c : cases) {
        // Made straight from the template, because which consumables land in the ring is random.
        GameObject* go = Instantiate(all[c.templateIndex]);
        go->GetComponent<Rewards>()->OnTriggerEnter(*toucher("Player"));
        EXPECT_EQ(stats->MISC[size_t(c.misc)].itemCount, 1) << c.message;
        EXPECT_EQ(line(), c.message);
        EXPECT_FALSE(go->activeSelf());
    }
}

TEST_F(RewardsTest, APickupIsCollectedOnceOnFootByThePlayerOnlyOrByACar) {
    make_with({content::reward_templates()[1]}, 1);
    GameObject* go = ai->RewardPool.front().get();
    Rewards* r = go->GetComponent<Rewards>();
    ai->SpawnReward(spot(2));
    r->OnTriggerEnter(*toucher("Enemy"));
    EXPECT_TRUE(go->activeSelf()) << "only the player picks it up";
    r->OnTriggerEnter(*toucher("Player"));
    r->OnTriggerEnter(*toucher("Player"));
    EXPECT_EQ(stats->MISC[0].itemCount, 1) << "once";
    // Dropping it again re-arms it, so the count can go from 1 to 2. Collect_Reward then uses up
    // that drop, and the last touch leaves the count at 2.
    ai->SpawnReward(spot(2));
    r->Collect_Reward();
    EXPECT_EQ(stats->MISC[0].itemCount, 2) << "a car collects it";
    r->OnTriggerEnter(*toucher("Player"));
    EXPECT_EQ(stats->MISC[0].itemCount, 2) << "and walking in afterwards does nothing";
}

TEST_F(RewardsTest, AboutHalfTheDeadLeaveAPickup) {
    // There are as many slots as deaths, so no drop reuses an earlier pickup and the number of
    // active ones equals the number of drops.
    make_with({content::reward_templates()[0]}, 400);
    AI_Health* h = npc(2);
    for (int i = 0; i < 400; ++i) h->Spawn_Reward();
    int shown = 0;
    for (const auto& r : ai->RewardPool) shown += r->activeSelf();
    // At even odds 200 drops are expected with a standard deviation of 10, so the limits lie four
    // deviations away on each side.
    EXPECT_GT(shown, 160);
    EXPECT_LT(shown, 240);
}

} // namespace
