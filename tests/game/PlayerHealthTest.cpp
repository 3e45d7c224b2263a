// The player's health through its scene build: gauge, hurt directions, bullet, melee and car hits, the medical
// kit, the revive screen's real-time countdown, paid and advertised revives, death, blasts and the restart, and
// the hurt state's hold on enemy melee attacks.
#include <algorithm>
#include <set>
#include <string>

#include "SoundTestScene.h"
#include "content/HealthBuild.h"
#include "content/TrafficCars.h"
#include "content/PlayerBuild.h"
#include "content/SoundBanks.h"
#include "content/world/WorldLayers.h"
#include "engine/ads/Ads.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/SoundManager.h"
#include "game/player/CharacterComponents.h"
#include "game/player/Player_Health.h"
#include "game/player/Player_Hurt_StateMachine.h"
#include "game/player/RagDoll.h"
#include "game/player/Revive.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/VircamShake.h"
#include "game/population/AIManager.h"
#include "game/shop/Actions.h"
#include "game/shop/Clipcast_Ads.h"
#include "game/traffic/TrafficCar.h"

namespace {

using namespace engine;

// Just what the health reads and the hurt state needs: the parameters and one hurt state played once.
AnimatorControllerPtr hurt_controller() {
    using PT = AnimatorControllerParameterType;
    // The tests need the shape of the graph, not its looks: any clip with a length will do for the
    // hurt state. No transition reads ID_Hurt; it is there for the health to write and the tests
    // to read back.
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("ID_Hurt", PT::Float);
    for (const char* t : {"hurt", "combo"}) c->AddParameter(t, PT::Trigger);
    for (const char* b : {"isFighting", "isHurting"}) c->AddParameter(b, PT::Bool);
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    base.AddState("Idle", HumanoidClips::Idle());
    AnimatorState& hurt = base.AddState("Hurt", HumanoidClips::Land());
    hurt.AddStateMachineBehaviour<Player_Hurt_StateMachine>();
    // With no blend time the state changes outright when the trigger is set, so a couple of frames
    // are enough to be in it.
    base.AddAnyStateTransition("Hurt").When("hurt", AnimatorConditionMode::If).Duration(0);
    // An exit time of 1 plays the clip through once before returning to Idle, which is when the
    // behaviour undoes its changes.
    hurt.AddTransition("Idle").ExitTime(1).Duration(0);
    return c;
}

// What make() should put in the scene. The tests fill it by position, as in make({c.kits}), as
// well as by name, so kits must stay the first field.
struct Build {
    int kits = 0;
    int money = 0;
    bool body = false;       // the real figure on foot, with its ragdoll, over a ground
    bool animator = false;   // the small hurt controller (without the body)
    bool ads = false;
};

// The pointers belong to the scene of the latest make(). Table tests call SetUp() and TearDown()
// themselves for each case, inside the pair the framework runs, so both must bear being repeated.
struct PlayerHealthTest : SoundTestScene {
    GameObject* player = nullptr;
    GameObject* hud = nullptr;
    Player_Health* health = nullptr;
    Player_Stats* stats = nullptr;
    Revive* revive = nullptr;
    PopUp_Text* popup = nullptr;
    Clipcast_Ads* ads = nullptr;

    void SetUp() override {
        SoundTestScene::SetUp();
        SaveFile::reload();
        Input::Reset();
        // A fixed seed makes the random cries and blast directions the same on each run.
        Random::InitState(1);
        // The reward handlers and the stats instance are static and outlive a scene, so one left
        // behind would point into the previous world.
        Actions::Givereward.clear();
        Player_Stats::Instance = nullptr;
    }
    void TearDown() override {
        // Tests end with time stopped at 0 or slowed to 0.5; left so, the next scene would start
        // at that pace.
        Time::timeScale = 1;
        Actions::Givereward.clear();
        Physics::ResetSettings();
        SoundTestScene::TearDown();
    }

    // Builds the scene in one go, from sounds and manager through HUD and player to the health
    // itself, then runs two frames for it to settle. With neither body nor animator the player has
    // no Animator, which is enough for tests of numbers and screens.
    void make(Build s) {
        World::get().begin_build();
        content::build_sound_hub();
        GameObject::Create("AIManager")->AddComponent<AIManager>();
        if (s.ads) {
            ads = GameObject::Create("Clipcast")->AddComponent<Clipcast_Ads>();
            ads->rewardedId = "sim-rewarded";
        }
        hud = GameObject::Create("HUD");
        GameObject::Create("Player_UI", hud->transform());
        popup = GameObject::Create("PopUp_Text", hud->transform())->AddComponent<PopUp_Text>();
        popup->warningText = GameObject::Create("Warning", popup->transform())->AddComponent<Text>();
        // The ground is 1 thick and centred at -0.5, so its top is at 0, just under the player's
        // starting height of 0.02. The shake object is there for the car hits, whose tests read
        // VircamShake::Instance.
        if (s.body) {
            GameObject* g = GameObject::Create("Ground");
            g->layer = world::kGroundLayer;
            g->transform()->set_position({0, -0.5f, 0});
            g->AddComponent<BoxCollider>()->size = {40, 1, 40};
            GameObject::Create("Main Camera");
            GameObject::Create("Shake")->AddComponent<VircamShake>();
        }
        player = GameObject::Create("Player");
        player->tag = "Player";
        player->transform()->set_position({0, 0.02f, 0});
        stats = player->AddComponent<Player_Stats>();
        stats->money = s.money;
        // Entry 0 is the medical kit; its itemCount is what the health takes from and what the
        // tests read back.
        stats->MISC = {MISC_Info{s.kits, "kit", 10, ""}};
        stats->usedMisc = GameObject::Create("UsedMisc", player->transform())->AddComponent<ParticleSystem>();
        // The full figure wins when both flags are set, since it brings an animator of its own.
        if (s.body) {
            player->AddComponent<ThirdPersonController>();
            player->AddComponent<Shooter_Controller_3rd_Person>();
            content::build_player_on_foot(player);
        } else if (s.animator) {
            player->AddComponent<Animator>()->runtimeAnimatorController = hurt_controller();
            player->AddComponent<ThirdPersonController>();
        }
        // Comes after the player's own components and before the scene wakes, so that the health
        // can be tied to them; tests check its Anim and ragDoll against the player's.
        content::build_player_health(hud, player);
        health = player->GetComponent<Player_Health>();
        revive = health->ReviveScreen->GetComponent<Revive>();
        World::get().end_build();
        frames(2);
        if (s.ads) {
            // An advert takes some frames to become available. Waiting here lets a test offer one
            // at once.
            ASSERT_TRUE(frames_until([&] { return ads->CanShowAD(); }));
        }
        // Drops sounds from the set-up, so that played() answers for the test's own actions.
        forget_played();
    }

    // Runs a frame before each check, so it costs at least one frame even when the condition
    // already holds. The default limit is about 33 seconds of 1/60 s frames; false means it ran
    // out, so callers assert the result.
    static bool frames_until(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
    bool revive_up() const { return health->ReviveScreen->activeSelf(); }
    // Matches the start of the clip's name, so "cry_" finds both cry_a and cry_b. It hides the
    // base class's played(), which is why the call below is qualified.
    bool played(const std::string& prefix) const {
        for (const PlayRecord& p : SoundTestScene::played())
            if (p.clip.rfind(prefix, 0) == 0) return true;
        return false;
    }
    Image* gauge() const { return health->healthBar.get(); }
    std::string countdown() const { return revive->timerText->text; }
};

TEST(PlayerHealthDirection, SectorsOfTheHitAngle) {
    struct Case {
        float dir;
        int id;
    };
    // The edges belong to the wider reading: 135 and beyond on either side is 0, and 45 or less is
    // 1. What lies between is 2 on the positive side and 3 on the negative.
    const Case cases[] = {{180, 0}, {135, 0}, {-135, 0}, {-180, 0}, {134.9f, 2}, {45.1f, 2}, {45, 1}, {0, 1},
                          {-45, 1}, {-45.1f, 3}, {-134.9f, 3}};
    for (const Case& c : cases) EXPECT_EQ(Player_Health::HitDirection(c.dir), c.id) << c.dir;
}

TEST_F(PlayerHealthTest, TheGaugeFollowsHealthFromGreenToRed) {
    make({});
    struct Case {
        float damage;
        float fill;
        Color color;
    };
    // The damages add up on one player: health goes 100, 75, 25, -25. Green equals the fill and
    // red is 1 minus it, with the fill held at 0 once health is negative. The first case, with no
    // damage, just has the gauge drawn.
    const Case cases[] = {{0, 1, {0, 1, 0, 1}}, {25, 0.75f, {0.25f, 0.75f, 0, 1}}, {50, 0.25f, {0.75f, 0.25f, 0, 1}},
                          {50, 0, {1, 0, 0, 1}}};
    for (const Case& c : cases) {
        health->ReduceHealth(c.damage);
        EXPECT_FLOAT_EQ(gauge()->fillAmount, c.fill) << health->currentHealth;
        EXPECT_EQ(gauge()->color, c.color) << health->currentHealth;
    }
    EXPECT_FLOAT_EQ(health->currentHealth, -25) << "health may go below zero";
}

TEST_F(PlayerHealthTest, AHitThatEmptiesHealthUsesAKitOrOpensTheReviveScreen) {
    struct Case {
        const char* name;
        int kits;
        bool bullet;
        float damage;
        float healthAfter;
        int kitsAfter;
        bool reviveScreen;
    };
    // A kit sets health to 100 whatever the overshoot: 100 - 130 = -30 still ends at 100, not 70.
    // Without one, health stays where the hit left it, as in 100 - 150 = -50.
    const Case cases[] = {
        {"a kit refills", 1, true, 100, 100, 0, false},
        {"a kit refills below zero", 2, false, 130, 100, 1, false},
        {"health left keeps the kit", 1, true, 99, 1, 1, false},
        {"no kit: revive offer", 0, true, 100, 0, 0, true},
        {"no kit, melee: revive offer", 0, false, 150, -50, 0, true},
    };
    for (const Case& c : cases) {
        // A case can leave time stopped and the revive screen open, so each gets a fresh scene.
        SetUp();
        make({c.kits});
        if (c.bullet)
            health->Take_BulletDamage(c.damage, {0, 0, -250});
        else
            health->TakeDamage(c.damage);
        EXPECT_FLOAT_EQ(health->currentHealth, c.healthAfter) << c.name;
        EXPECT_EQ(stats->MISC[0].itemCount, c.kitsAfter) << c.name;
        EXPECT_EQ(revive_up(), c.reviveScreen) << c.name;
        // The revive offer stops the game's clock, and a hit settled by a kit leaves it running.
        EXPECT_EQ(Time::timeScale, c.reviveScreen ? 0.f : 1.f) << c.name;
        // Either sign of use counts, the sound or the particles, and neither may appear when no
        // kit was taken.
        EXPECT_EQ(played("use_item") || stats->usedMisc->isPlaying(), c.kitsAfter < c.kits) << c.name;
        TearDown();
    }
}

TEST_F(PlayerHealthTest, TheKitButtonRefillsOnlyWhenHurtAndOpensTheShopWithoutKits) {
    struct Case {
        const char* name;
        int kits;
        float health;
        float healthAfter;
        int kitsAfter;
        bool shop;
    };
    const Case cases[] = {
        {"hurt with a kit", 1, 40, 100, 0, false},
        {"full health keeps the kit", 1, 100, 100, 1, false},
        {"no kit opens the shop on it", 0, 40, 40, 0, true},
        {"no kit at full health opens the shop too", 0, 100, 100, 0, true},
    };
    for (const Case& c : cases) {
        SetUp();
        make({c.kits});
        // Written past ReduceHealth(), so the gauge is not redrawn for it. That is why the fill is
        // checked below just for the cases that end at full health.
        health->currentHealth = c.health;
        health->RefillHealth();
        EXPECT_FLOAT_EQ(health->currentHealth, c.healthAfter) << c.name;
        EXPECT_EQ(stats->MISC[0].itemCount, c.kitsAfter) << c.name;
        EXPECT_EQ(stats->open_Specific_Item, c.shop) << c.name;
        if (c.shop) {
            // The shop is pointed at the kit: _current 0 is the same index the kit has in MISC.
            EXPECT_EQ(stats->_item, 2);
            EXPECT_EQ(stats->_current, 0);
        }
        if (c.healthAfter == 100) {
            EXPECT_FLOAT_EQ(gauge()->fillAmount, 1) << c.name;
        }
        TearDown();
    }
}

TEST_F(PlayerHealthTest, BulletCriesPlayOnAboutOneHitInFive) {
    make({});
    // Clip names unlike those of the game's own sounds, so that the "cry_" prefix counts just
    // these.
    health->hurtSFX = {clip("cry_a"), clip("cry_b")};
    int cries = 0;
    const int hits = 1000;
    for (int i = 0; i < hits; ++i) {
        forget_played();
        // Refilled before each hit; otherwise the hundredth would empty the player and open the
        // revive screen.
        health->currentHealth = 100;
        health->Take_BulletDamage(1, {1, 0, 0});
        cries += played("cry_") ? 1 : 0;
    }
    // One in five of 1000 is 200. The spread is about 13, so bounds of 150 and 250 leave ample
    // room while still telling a fifth from a tenth or a third.
    EXPECT_GT(cries, hits * 0.15);
    EXPECT_LT(cries, hits * 0.25);
    EXPECT_EQ(health->hitPoint, (Vector3{1, 0, 0})) << "the last hit's force";
}

TEST_F(PlayerHealthTest, AMeleeStrikeLandsOnlyOutsideAFightAndTurnsTheHurtTowardIt) {
    make({.animator = true});
    Animator* anim = player->GetComponent<Animator>();
    ASSERT_EQ(health->Anim.get(), anim);
    anim->SetBool("isFighting", true);
    // The result tells the attacker whether the strike landed. During a fight it returns false and
    // leaves both health and the hurt trigger untouched.
    EXPECT_FALSE(health->MeleeHit(10, Vector3::back()));
    EXPECT_FLOAT_EQ(health->currentHealth, 100) << "no harm while fighting";
    EXPECT_FALSE(anim->GetBool("hurt"));
    anim->SetBool("isFighting", false);

    struct Case {
        Vector3 hitboxForward;   // the player faces +z
        int id;
    };
    // The vector is the way the strike travels, not where it comes from. A strike heading back
    // along -z meets a player facing +z head on and gives 0; one heading the same way as the
    // player gives 1.
    const Case cases[] = {{Vector3::back(), 0}, {Vector3::forward(), 1}, {Vector3::right(), 2}, {Vector3::left(), 3}};
    for (const Case& c : cases) {
        health->currentHealth = 100;
        // Stands for an attack the player has already asked for. The hit must cancel it, or it
        // would follow straight after the hurt.
        anim->SetBool("combo", true);
        EXPECT_TRUE(health->MeleeHit(10, c.hitboxForward));
        EXPECT_FLOAT_EQ(health->currentHealth, 90);
        EXPECT_EQ(health->id_hurt, c.id);
        EXPECT_FLOAT_EQ(anim->GetFloat("ID_Hurt"), float(c.id));
        EXPECT_TRUE(anim->GetBool("hurt"));
        EXPECT_FALSE(anim->GetBool("combo"));
        EXPECT_EQ(health->hitPoint, c.hitboxForward * 250);
        EXPECT_TRUE(played("punch"));
        // No frame runs in this loop, so nothing consumes the trigger; without the reset the next
        // case would pass on this one's leftover.
        anim->ResetTrigger("hurt");
        forget_played();
    }
}

TEST_F(PlayerHealthTest, TheHurtStateMovesThePlayerByAnimationAndHoldsOffEnemyStrikes) {
    make({.animator = true});
    Animator* anim = player->GetComponent<Animator>();
    auto* tpc = player->GetComponent<ThirdPersonController>();
    health->TakeDamage(10);
    // Lets the animator take the trigger and enter the state, whose behaviour then makes the
    // changes checked below.
    frames(2);
    ASSERT_EQ(anim->GetCurrentAnimatorStateInfo(0).IsName("Hurt"), true);
    EXPECT_TRUE(anim->GetBool("isHurting"));
    EXPECT_TRUE(anim->applyRootMotion);
    EXPECT_FALSE(tpc->RootMotionOff);
    EXPECT_FALSE(AIManager::Instance->canAttack);
    // Turned back on by hand, to show that the state clears it again on its updates and not just
    // on entry.
    AIManager::Instance->canAttack = true;
    frames(1);
    EXPECT_FALSE(AIManager::Instance->canAttack) << "held on every update";

    // Leaving the state must undo all that it changed, or the player would stay under the
    // animation's control and enemies could not strike again.
    ASSERT_TRUE(frames_until([&] { return anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"); }, 600));
    EXPECT_FALSE(anim->GetBool("isHurting"));
    EXPECT_FALSE(anim->applyRootMotion);
    EXPECT_TRUE(tpc->RootMotionOff);
    EXPECT_TRUE(AIManager::Instance->canAttack);
    // The transition used the trigger up, so the hurt does not play a second time.
    EXPECT_FALSE(anim->GetBool("hurt"));
}

TEST_F(PlayerHealthTest, TheCountdownRunsOnRealTimeWhileTheGameStandsStill) {
    make({});
    health->TakeDamage(100);
    ASSERT_TRUE(revive_up());
    EXPECT_EQ(countdown(), "4");
    EXPECT_FLOAT_EQ(revive->timerIMG->fillAmount, 1);
    EXPECT_EQ(Time::timeScale, 0);
    // Collects each new caption once. The number is the remaining time cut to whole seconds, so
    // "4" gives way to "3" on the first frame and "0" stays up for the last second.
    std::vector<std::string> shown;
    int n = 0;
    // Time.timeScale is 0 throughout, so a countdown on game time would not end; the bound on n
    // keeps such a failure from hanging the test.
    while (revive_up() && n < 1000) {
        frames(1);
        ++n;
        if (revive_up() && (shown.empty() || shown.back() != countdown())) shown.push_back(countdown());
        if (n == 120) {
            // 120 frames are 2 of the 4 seconds, so half the ring is left.
            EXPECT_NEAR(revive->timerIMG->fillAmount, 0.5f, 0.01f);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_NEAR(n, 240, 1) << "4 s of 1/60 s frames";
    // An offer that runs out ends as a death: slow motion, the HUD hidden and the dead screen
    // shown.
    EXPECT_TRUE(stats->isDead);
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(health->DeadScreen->activeSelf());
}

TEST_F(PlayerHealthTest, APaidReviveNeedsTheWholePrice) {
    struct Case {
        int money;
        bool revived;
        int moneyAfter;
    };
    // Having exactly the price is enough and leaves 0; one less is refused and nothing is taken.
    const Case cases[] = {{content::kRevivePrice, true, 0}, {content::kRevivePrice - 1, false, content::kRevivePrice - 1},
                          {2000, true, 2000 - content::kRevivePrice}};
    for (const Case& c : cases) {
        SetUp();
        make({.money = c.money});
        // Health is -20 here, so a revive has to set it to 100, not add to it.
        health->TakeDamage(120);
        // Half a second into the countdown, so payment is tried while the offer is already
        // running.
        frames(30);
        revive->Pay_To_Revive(content::kRevivePrice);
        EXPECT_EQ(stats->money, c.moneyAfter) << c.money;
        EXPECT_EQ(revive_up(), !c.revived) << c.money;
        EXPECT_EQ(popup->warningText->text, c.revived ? "" : "Insufficient Money") << c.money;
        if (c.revived) {
            EXPECT_FLOAT_EQ(health->currentHealth, 100);
            EXPECT_EQ(Time::timeScale, 1);
            EXPECT_TRUE(played("use_item"));
            EXPECT_EQ(stats->MISC[0].itemCount, 0) << "no kit is taken";
        } else {
            // A refusal leaves the offer open with its clock running, so the player cannot hold
            // the game still by trying to pay.
            float left = revive->timer;
            frames(1);
            EXPECT_LT(revive->timer, left) << "the countdown goes on";
        }
        TearDown();
    }
}

TEST_F(PlayerHealthTest, WithoutAnAdTheScreenStaysAndWarns) {
    make({});
    health->TakeDamage(100);
    revive->Watch_Ad_To_Revive();
    EXPECT_EQ(popup->warningText->text, "ADs not Available");
    EXPECT_TRUE(revive_up());
    // A handler left registered here would revive the player on the reward of some later,
    // unrelated advert.
    EXPECT_FALSE(Actions::Givereward.contains(health, &Player_Health::Revive));
}

TEST_F(PlayerHealthTest, AWatchedAdRevivesOnItsReward) {
    make({.ads = true});
    health->TakeDamage(100);
    // The screen closes at once but time stays stopped while the advert runs. The revive is
    // registered with Givereward and comes when the reward does, after which it removes itself.
    revive->Watch_Ad_To_Revive();
    EXPECT_FALSE(revive_up()) << "its countdown stops with it";
    EXPECT_TRUE(Actions::Givereward.contains(health, &Player_Health::Revive));
    EXPECT_EQ(Time::timeScale, 0);
    ASSERT_TRUE(frames_until([&] { return health->currentHealth == 100; }));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Actions::Givereward.contains(health, &Player_Health::Revive));
    // Two more seconds show that nothing left over from the offer kills the revived player.
    frames(120);
    EXPECT_FALSE(stats->isDead);
}

TEST_F(PlayerHealthTest, AnAdClosedWithoutItsRewardEndsInDeathNotAFrozenGame) {
    make({.ads = true});
    // The simulated advert now closes before giving its reward.
    Ads::simulated().settings.closeEarly = true;
    health->TakeDamage(100);
    revive->Watch_Ad_To_Revive();
    // With the screen gone and time at 0, nothing else would move the game on, so the missing
    // reward has to lead to death. The revive handler must go as well, or a later reward would
    // call it.
    ASSERT_TRUE(frames_until([&] { return stats->isDead; }));
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_FALSE(Actions::Givereward.contains(health, &Player_Health::Revive));
}

TEST_F(PlayerHealthTest, DeathRagdollsInSlowMotionAndRestartsThreeGameSecondsLater) {
    make({.body = true});
    RagDoll* ragdoll = player->GetComponent<RagDoll>();
    ASSERT_EQ(health->ragDoll.get(), ragdoll);
    // The force of the last hit, which the ragdoll receives as its push; here along +z, to be seen
    // in the hips' velocity below.
    health->hitPoint = {0, 0, 300};
    health->Die();
    EXPECT_TRUE(stats->isDead);
    EXPECT_TRUE(played("death_male"));
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(health->DeadScreen->activeSelf());
    // The animator would otherwise go on posing the bones that physics now moves.
    EXPECT_FALSE(player->GetComponent<Animator>()->enabled);
    auto* hips = health->boneRoot->GetChild(0)->gameObject()->GetComponent<Rigidbody>();
    ASSERT_NE(hips, nullptr);
    EXPECT_FALSE(hips->isKinematic);
    EXPECT_EQ(Time::timeScale, 0.5f);
    frames(1);
    EXPECT_GT(hips->velocity().z, 0) << "the impulse";

    // 3 s of game time at half speed: 6 s of 1/60 s frames.
    frames(358);
    // The first frame and these 358 make 359 of the 360 needed, so the restart is still waiting.
    // Two more pass the mark, with one to spare for rounding.
    EXPECT_TRUE(health->is_invoking("RestartLevel"));
    EXPECT_EQ(Time::timeScale, 0.5f);
    frames(2);
    EXPECT_FALSE(health->is_invoking("RestartLevel"));
    // The restart must put the speed back, or the reloaded level would run at half pace.
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(PlayerHealthTest, ABlastKillsAtFullHealthWithoutTheCry) {
    make({.body = true});
    // Seats the player under another object, as in a vehicle, to show that the blast detaches the
    // body before throwing it.
    GameObject* seat = GameObject::Create("Seat");
    player->transform()->SetParent(seat->transform());
    health->BlastDie();
    EXPECT_TRUE(stats->isDead);
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_FLOAT_EQ(health->hitPoint.y, 700);
    // The sideways parts are random whole numbers from -349 to 350, and the upward part is a fixed
    // 700.
    for (float r : {health->hitPoint.x, health->hitPoint.z}) {
        EXPECT_GE(r, -349);
        EXPECT_LE(r, 350);
        EXPECT_EQ(r, std::round(r));
    }
    EXPECT_FALSE(played("death_male"));
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_TRUE(health->is_invoking("RestartLevel"));
}

TEST_F(PlayerHealthTest, OnlyACarFasterThanTwentyHurtsAndAnEmptiedPlayerDiesAtOnce) {
    struct Case {
        const char* name;
        float health;
        float speed;
        float healthAfter;
        bool ragdoll;
        bool dead;
    };
    // A car takes 20 health whatever its speed, once that is above 20. From 100 this leaves 80 and
    // a ragdoll that can recover; from 20 it leaves 0 and death.
    const Case cases[] = {
        {"at 20: nothing", 100, 20, 100, false, false},
        {"above 20: hurt and thrown", 100, 20.5f, 80, true, false},
        {"no health left: dead, no kit asked", 20, 30, 0, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // The kit is there to show that a car does not use it, unlike a bullet or a blow that
        // empties health.
        make({.kits = 1, .body = true});
        health->currentHealth = c.health;
        health->CarHit(c.speed, Vector3::right());
        RagDoll* ragdoll = player->GetComponent<RagDoll>();
        EXPECT_FLOAT_EQ(health->currentHealth, c.healthAfter) << c.name;
        EXPECT_EQ(ragdoll->_currentState == RagDoll_State::Ragdoll, c.ragdoll) << c.name;
        EXPECT_EQ(stats->isDead, c.dead) << c.name;
        EXPECT_EQ(stats->MISC[0].itemCount, 1) << c.name;
        EXPECT_FALSE(revive_up()) << c.name;
        // At 20 the hit is ignored, so no force or shake is set. Above it the throw is 300 along
        // the car's direction plus 300 upward, which for a car going right gives (300, 300, 0).
        if (c.speed > 20) {
            EXPECT_EQ(health->hitPoint, (Vector3{300, 300, 0})) << c.name;
            EXPECT_TRUE(VircamShake::Instance->startShake) << c.name;
            EXPECT_FLOAT_EQ(VircamShake::Instance->intensity, 5) << c.name;
        }
        TearDown();
    }
}

TEST_F(PlayerHealthTest, ATrafficCarRunningIntoThePlayerHitsThroughTheBlocker) {
    // The car's driver reports its speed; the body is pushed at the player so that it meets the blocker capsule.
    const struct { const char* name; float speed; bool tagged; float healthAfter; } cases[] = {
        {"a fast traffic car", 30, true, 80},
        {"a slow traffic car", 15, true, 100},
        {"an untagged body", 30, false, 100},
    };
    for (const auto& c : cases) {
        SetUp();
        make({.body = true});
        // Placed 6 behind the player on z and driven along +z, straight at them.
        GameObject* car = Instantiate(content::traffic_car_templates()[0], {0, 0.1f, -6}, Quaternion::identity());
        auto* driver = car->GetComponent<TrafficCar>();
        driver->speed = c.speed;
        if (!c.tagged)
            for (BoxCollider* b : car->GetComponentsInChildren<BoxCollider>()) b->gameObject()->tag = "Untagged";
        // The driver's speed is in km/h and the body's in metres a second: 30 / 3.6 is about 8.3.
        car->GetComponent<Rigidbody>()->set_velocity({0, 0, c.speed / 3.6f});
        // Ends on harm or on the car coming close, since two of the cases must do no harm and
        // would otherwise run out the limit. At 15 km/h the 3.5 to cover takes about 50 frames.
        ASSERT_TRUE(frames_until([&] { return car->transform()->position().z > -2.5f || health->currentHealth < 100; }, 200))
            << c.name;
        // Gives the contact a few frames to be reported, and shows that a single run-in takes 20
        // health once, not on each frame of touching.
        frames(5);
        EXPECT_FLOAT_EQ(health->currentHealth, c.healthAfter) << c.name;
        TearDown();
    }
}

TEST_F(PlayerHealthTest, ACarThatKillsADyingPlayerClosesTheReviveOffer) {
    make({.body = true});
    // Health is at 0 with the offer open and time stopped when the car strikes.
    health->TakeDamage(100);
    ASSERT_TRUE(revive_up());
    health->CarHit(40, Vector3::forward());
    EXPECT_TRUE(stats->isDead);
    EXPECT_FALSE(revive_up());
    EXPECT_EQ(Time::timeScale, 0.5f);
    // 300 frames are 5 real seconds: past the 4 of the countdown, had it gone on, but short of the
    // 6 after which the restart sets the speed back to 1.
    frames(300);
    EXPECT_EQ(Time::timeScale, 0.5f) << "no countdown left to end the slow motion";
}

TEST_F(PlayerHealthTest, HitsOnADeadPlayerChangeNothing) {
    make({});
    // Kills the player directly, without emptying health first, so the later hits have to be
    // stopped by the death itself and not by the health value.
    health->Die();
    float left = health->currentHealth;
    health->Take_BulletDamage(500, {});
    health->TakeDamage(500);
    EXPECT_FLOAT_EQ(health->currentHealth, left);
    EXPECT_FALSE(revive_up()) << "no revive offer over the death";
    EXPECT_EQ(Time::timeScale, 0.5f);
    // Called as an advert's reward would call it, after the death. Time staying at 0.5 shows that
    // it was ignored.
    health->Revive();
    EXPECT_EQ(Time::timeScale, 0.5f) << "a late reward does not bring the dead back";
}

} // namespace
