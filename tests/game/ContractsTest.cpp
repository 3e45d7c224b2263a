// The contract board on a street: the board and cool-down at start, the cool-down's fill and pause while wanted,
// completion and failure with their banners, timers and saved progress, the objective's rules and exact reasons,
// the stolen car's hand-over, alerts, both job tutorials, and a contract started while a job offer waits.
#include <memory>
#include <string>
#include <vector>

#include "NpcTestScene.h"
#include "content/Contracts.h"
#include "content/TaxiJob.h"
#include "content/UiBuild.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/SceneLoader.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/jobs/Garbage_CollectionSystem.h"
#include "game/jobs/MissionManager.h"
#include "game/jobs/Mission_Objective.h"
#include "game/jobs/Mission_System.h"
#include "game/jobs/Mission_Vehicle_Tutorial.h"
#include "game/jobs/Taxi_System.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace {

// Seconds become whole frames at 60 a second, and the added 0.5 rounds to the nearest: 0.1 s gives
// 6 frames and 2.15 s gives 129. Without it a product that lands a hair under a whole number would
// lose a frame.
int frames_for(float seconds) { return int(seconds * 60 + 0.5f); }

// make_board fills these pointers, so the helpers below may be used after it and not before. The
// fixture drives the board through Start_Mission and the objective's own calls, then reads the
// results from the board, the indicator, the curtain and the player's stats.
struct ContractsTest : NpcTestScene {
    GameObject* hud = nullptr;
    Mission_System* board = nullptr;
    Waypoint_Indicator* indicator = nullptr;
    CanvasGroup* curtain = nullptr;

    // The registry, the save data and the Instance pointers outlive a single scene, so they are
    // reset here. A test that loops over cases can call SetUp again to start the next case from
    // the same state.
    void SetUp() override {
        NpcTestScene::SetUp();
        SaveFile::reload();
        SceneManager::ClearRegistry();
        PopUp_Text::Instance = nullptr;
        Player_Stats::Instance = nullptr;
        SceneLoader::Instance = nullptr;
        MissionManager::Instance = nullptr;
    }

    // Each contract: an objective with child 0 (the first point) and child 1 on the street; the job contracts
    // carry their tutorial component.
    static Template contract(int i) {
        // The index is captured by value because the builder runs later, when the contract is
        // started, long after this call has returned. The name carries the index so that a test
        // can tell which template was used.
        return {"Contract_" + std::to_string(i), [i](GameObject& root) {
                    root.transform()->set_position({30, 0, 1.5f});
                    root.AddComponent<Mission_Objective>();
                    // The order of creation matters: "First" has to be child 0, the transform the
                    // indicator is expected to point at once the contract starts.
                    GameObject::Create("First", root.transform())->transform()->set_position({30, 0, 1.5f});
                    GameObject::Create("Dest", root.transform())->transform()->set_position({40, 0, 1.5f});
                    // Index 1 alone gets the tutorial here. The garbage test adds its own to
                    // contract 2, so that it can set the garbage flag and its listener itself.
                    if (i == 1) root.AddComponent<Mission_Vehicle_Tutorial>();
                }};
    }

    // The street with the real board on the HUD, the indicator, the curtain and the stats; `before` runs before
    // the scene wakes (test index, stored values).
    void make_board(const std::function<void()>& before = nullptr) {
        // The templates become available when this scene is loaded, which is why start() has to
        // wait some frames. The list has indices 0 to 7, so 8 is the first number with nothing
        // behind it.
        SceneManager::Register(23, Mission_System::kSceneName, [] {
            auto* m = GameObject::Create("MissionManager")->AddComponent<MissionManager>();
            for (int i = 0; i < 8; ++i) m->MissionList.push_back(contract(i));
        });
        make(100, [&] {
            hud = content::make_canvas("HUD", 10);
            GameObject* loader = content::make_canvas("SceneLoader", 100);
            // The loader and the fixture share one CanvasGroup, so the tests can read the alpha of
            // a fade directly; 0 is clear and 1 is black.
            loader->AddComponent<SceneLoader>()->canvasGroup = curtain = loader->AddComponent<CanvasGroup>();
            curtain->alpha = 0;
            curtain->blocksRaycasts = false;
            indicator = GameObject::Create("Waypoint_Indicator")->AddComponent<Waypoint_Indicator>();
            indicator->player = player->transform();
            // The indicator starts switched off, so finding it enabled later shows that a contract
            // start did it.
            indicator->Enable_WayPoint_Indicator(false);
            ai->waypoint_Indicator = indicator;
            player->AddComponent<Player_Stats>();
            content::build_job_buttons(hud);
            content::build_contract_board(hud);
            // The board has to be fetched after build_contract_board and before the callback,
            // since callbacks write to board->test_Mission.
            board = ai->missionSystem.get();
            if (before) before();
        });
    }

    Button* contracts_button() const { return hud->transform()->Find("Contracts_Button")->gameObject()->GetComponent<Button>(); }
    // The fill is the share of the 60 s cool-down that has passed: a timer of 15 gives 0.25.
    float fill() const { return board->mission_Button_Img->fillAmount; }
    // A destroyed or unset object counts as hidden. The object's own switch is read, so an
    // inactive parent makes no difference.
    bool shown(const Ref<GameObject>& o) const { return o && o->activeSelf(); }
    // Null means that no contract object is registered with the board, either because none was
    // started or because the last one has gone.
    Mission_Objective* running() const {
        return board->activeMission_Object ? board->activeMission_Object->gameObject()->GetComponent<Mission_Objective>()
                                           : nullptr;
    }
    // Starts the board's contract and runs until its object has registered.
    Mission_Objective* start() {
        // The wait ends with the first registered object or after ten frames. Null comes back when
        // nothing appeared, so callers assert on the result before using it. A contract object
        // still registered from before would be returned at once.
        board->Start_Mission();
        for (int i = 0; i < 10 && !running(); ++i) frames(1);
        return running();
    }
};

// Without a test index the board opens on the contract after the saved one: 2 saved gives 3. A
// test index of 0 or more wins over the save, so 2 saved with test index 5 gives 5. With no stored
// timer the cool-down starts full at 60.
TEST_F(ContractsTest, BoardAtStartFollowsTheSavedProgressTheTestIndexAndTheStoredCooldown) {
    struct Case {
        int completed;   // -1: absent
        int test;
        float timer;     // < 0: absent
        int index;
        const char* title;
        const char* description;
        float expectTimer;
        bool interactable;
    };
    const Case cases[] = {
        {-1, -1, -1, 0, "Street Cleanup", nullptr, 60, true},
        {2, -1, -1, 3, "Long Shot", nullptr, 60, true},
        {-1, 3, -1, 3, "Long Shot", nullptr, 60, true},
        {2, 5, -1, 5, "Hit and Run", nullptr, 60, true},
        {-1, -1, 20, 0, "Street Cleanup", nullptr, 20, false},
        // Past the last contract: the title is left as the scene has it.
        {7, -1, -1, 8, "", "No missions available right now", 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Each row needs its own scene, save and preferences, so the set-up is repeated inside the
        // loop.
        SetUp();
        if (c.completed >= 0) SaveFile::Save("completedMission", c.completed);
        if (c.timer >= 0) Prefs::SetFloat("missionTimer", c.timer);
        // The index is written before the scene wakes, because the board picks its contract as it
        // starts.
        make_board([&] { board->test_Mission = c.test; });
        EXPECT_EQ(board->activeMission_no, c.index);
        EXPECT_EQ(board->Title->text, c.title);
        // The scene's first frames have run.
        EXPECT_NEAR(board->missionTimer, c.expectTimer, 0.05f);
        EXPECT_EQ(contracts_button()->interactable, c.interactable);
        // A stored timer of 20 gives a fill of 20 / 60, about 0.333, and the full 60 gives 1. The
        // tolerance of 0.001 is 0.06 s of cool-down, which allows for the few frames already run.
        EXPECT_NEAR(fill(), c.expectTimer / 60, 0.001f);
        EXPECT_FALSE(board->missionStarted);
        EXPECT_FALSE(shown(board->ShortDescription_PopUp));
        // A description in the table marks the row with no contract left. It also keeps index 8
        // away from the mission_Info_List lookup in the other branch.
        if (c.description) {
            EXPECT_EQ(board->Description->text, c.description);
            EXPECT_EQ(board->Hint->text, "Coming Soon!!");
            EXPECT_FALSE(shown(board->StartMission_Button));
        } else {
            EXPECT_TRUE(shown(board->StartMission_Button));
            EXPECT_EQ(board->RewardMoney, board->mission_Info_List[size_t(c.index)].reward_money);
        }
    }
}

// The cool-down is followed from 0 to 60 with a wanted spell in the middle. The 20 s spent wanted
// must add nothing: had they counted, the fill would stand near 0.58 instead of 0.25.
TEST_F(ContractsTest, CooldownFillsStandsStillWhileWantedAndEndsInteractable) {
    Prefs::SetFloat("missionTimer", 0);
    make_board();
    EXPECT_FALSE(contracts_button()->interactable);
    frames(frames_for(15));
    EXPECT_NEAR(fill(), 0.25f, 0.002f);
    // Wanted, with the level's own cool-down far off.
    ai->isWanted = true;
    ai->wantedTimer = -1e6f;
    frames(frames_for(20));
    EXPECT_NEAR(fill(), 0.25f, 0.002f);
    EXPECT_FALSE(contracts_button()->interactable);
    ai->isWanted = false;
    // 15 s before the wanted spell and 44.9 s after it make 59.9 s, just short of the end. The
    // next 0.2 s carry it over, and the timer then reads exactly 60 instead of running on.
    frames(frames_for(44.9f));
    EXPECT_FALSE(contracts_button()->interactable);
    frames(frames_for(0.2f));
    EXPECT_TRUE(contracts_button()->interactable);
    EXPECT_FLOAT_EQ(board->missionTimer, 60);
    EXPECT_FLOAT_EQ(fill(), 1);
    // The "missionTimer" preference is written when the board goes.
    Destroy(board->gameObject());
    frames(1);
    // The default of -1 would show that the key was never written; it cannot be mistaken for a
    // cool-down.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("missionTimer", -1), 60);
}

// One Target_Down is enough here, as the objective keeps its default target count. Everything up
// to the banner is checked without a frame in between, so pay, save, next contract and cool-down
// all have to happen inside that call.
TEST_F(ContractsTest, CompletionPaysShowsTheBannerSavesAndOffersTheNext) {
    make_board();
    Mission_Objective* o = start();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(SceneManager::IsLoaded("_Missions"));
    EXPECT_TRUE(indicator->enabled);
    // The indicator starts on the contract's first point, not on the root, though both stand at
    // the same position. Comparing the transforms tells them apart where comparing positions could
    // not.
    EXPECT_EQ(indicator->target.get(), o->transform()->GetChild(0));
    EXPECT_TRUE(shown(board->ShortDescription_PopUp));
    EXPECT_EQ(board->shortDescription->text, "Take down the loan shark");
    int raised = 0;
    // The listener goes on before the target falls, so it sees the one completion and would also
    // count a repeated one.
    o->on_MissionComplete.add([&] { ++raised; });

    o->Target_Down();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Player_Stats::Instance->money, 500);
    int saved = -1;
    EXPECT_TRUE(SaveFile::Load("completedMission", saved));
    // The save holds the index of the contract just finished, not the next one. At the next start
    // the board adds one to it, so 0 here leads to contract 1.
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(board->activeMission_no, 1);
    EXPECT_EQ(board->Title->text, "First Fare");
    EXPECT_FALSE(board->missionStarted);
    EXPECT_FALSE(indicator->enabled);
    // Completion restarts the whole 60 s cool-down from 0, unlike failure, which leaves 3 s to
    // wait.
    EXPECT_FLOAT_EQ(board->missionTimer, 0);
    EXPECT_FALSE(contracts_button()->interactable);
    EXPECT_EQ(board->rewardMoney_Text->text, "500");
    // The contract's object stays: the template decides.
    EXPECT_TRUE(board->activeMission_Object);

    // A second count after completion raises nothing and pays nothing.
    o->Target_Down();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Player_Stats::Instance->money, 500);

    // The banner: 2 s in, 0.5 s held, 2 s out.
    CanvasGroup* banner = board->MissionCompleted_PopUp.get();
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    // 0.1 s into the 2 s fade the alpha lies strictly between its two ends.
    frames(frames_for(0.1f));
    EXPECT_GT(banner->alpha, 0);
    EXPECT_LT(banner->alpha, 1);
    // The total is now 2.25 s, the middle of the hold, which lasts from 2 s to 2.5 s.
    frames(frames_for(2.15f));
    EXPECT_FLOAT_EQ(banner->alpha, 1);
    // At 4.25 s the fade-out, from 2.5 s to 4.5 s, is still under way, so the banner is active but
    // no longer opaque.
    frames(frames_for(2));
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_LT(banner->alpha, 1);
    // 4.75 s is past the end of the fade, and the object itself has to be off by then, not merely
    // transparent.
    frames(frames_for(0.5f));
    EXPECT_FALSE(banner->gameObject()->activeSelf());
}

// Contract 7 is the last of the eight templates. Completing it moves the index to 8, one past the
// list, while the title keeps the name of the contract just done.
TEST_F(ContractsTest, CompletingTheLastContractLeavesNoneToStart) {
    make_board([&] { board->test_Mission = 7; });
    Mission_Objective* o = start();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->gameObject()->name, "Contract_7");
    o->Target_Down();
    EXPECT_EQ(board->activeMission_no, 8);
    EXPECT_EQ(board->Title->text, "Gang War");
    EXPECT_EQ(board->Description->text, "No missions available right now");
    EXPECT_EQ(board->Hint->text, "Coming Soon!!");
    EXPECT_FALSE(shown(board->StartMission_Button));
    EXPECT_FALSE(shown(board->ShortDescription_PopUp));
    // Nothing to start: the manager has no template there.
    board->Start_Mission();
    frames(2);
    // The one objective found is that of the completed contract 7, whose object stays. A start
    // that had gone through would have added a second.
    EXPECT_EQ(World::get().find_all<Mission_Objective>().size(), 1u);
}

// Failure leaves the contract index alone and sets the timer to 57, so the button returns after 3
// s instead of 60. The contract object goes earlier, about 2 s after the failure.
TEST_F(ContractsTest, FailureShowsTheReasonRemovesTheObjectAndAllowsARetryAfterThreeSeconds) {
    make_board();
    Mission_Objective* o = start();
    ASSERT_NE(o, nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested after the removal where
    // a raw pointer would dangle.
    Ref<GameObject> object = o->gameObject();
    o->Mission_Failed("Use a Sniper");
    EXPECT_EQ(board->failed_Reason_Text->text, "Use a Sniper");
    EXPECT_TRUE(board->Mission_Failed_PopUp->gameObject()->activeSelf());
    EXPECT_FALSE(board->missionStarted);
    EXPECT_FALSE(indicator->enabled);
    EXPECT_TRUE(shown(board->StartMission_Button));
    EXPECT_FALSE(shown(board->ShortDescription_PopUp));
    EXPECT_FLOAT_EQ(board->missionTimer, 57);
    EXPECT_FALSE(contracts_button()->interactable);
    EXPECT_EQ(board->activeMission_no, 0);
    // A second failure does nothing.
    o->Mission_Failed("Vehicle is Damaged");
    EXPECT_EQ(board->failed_Reason_Text->text, "Use a Sniper");

    // The checks at 1.9 s and 2.1 s bracket the removal at 2 s. At that point the cool-down still
    // has nearly a second to run.
    frames(frames_for(1.9f));
    EXPECT_TRUE(object);
    EXPECT_FALSE(contracts_button()->interactable);
    frames(frames_for(0.2f));
    EXPECT_FALSE(object);
    // 3.1 s after the failure the timer has gone from 57 to 60, and the button works again.
    frames(frames_for(1));
    EXPECT_TRUE(contracts_button()->interactable);

    // The same contract again.
    Mission_Objective* again = start();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject()->name, "Contract_0");
}

// A running contract's objective, bound by hand, with targets to spare so no rule case completes it.
struct ContractRulesTest : ContractsTest {
    Mission_Objective* o = nullptr;
    void SetUp() override {
        ContractsTest::SetUp();
        make_board();
        o = GameObject::Create("Objective")->AddComponent<Mission_Objective>();
        o->no_Of_Targets = 99;
        // One frame lets the objective find the board before the binding is checked and any rule
        // is called.
        frames(1);
        EXPECT_EQ(o->missionSystem.get(), board);
        // Failures here must not take the objective away with a contract object.
        board->activeMission_Object = nullptr;
    }
    // Runs `op` with a fresh running contract; the reason it failed with, or "" when it counted.
    std::string run(void (Mission_Objective::*op)(), int weapon, bool driving, float dist = 100) {
        // A failure clears missionStarted, and an objective ignores further calls while no
        // contract runs. Setting it again here makes each call independent of the result of the
        // one before.
        board->missionStarted = true;
        board->failed_Reason_Text->text.clear();
        Player_Stats::Instance->weapon_Id = weapon;
        // The rules read weapon, seat and distance from the shared scene objects, so all three
        // have to be in place before the call.
        ai->playerIsDriving = driving;
        indicator->dist = dist;
        const int before = o->targetKilled;
        (o->*op)();
        // The cleared flag identifies a failure, so the reason is read only then. Otherwise the
        // count must have gone up by exactly one; "nothing" stands for a call that neither failed
        // nor counted.
        if (!board->missionStarted) return board->failed_Reason_Text->text;
        return o->targetKilled == before + 1 ? "" : "nothing";
    }
};

// The three rules look at different things. The sniper rule accepts weapon 4, seated or not; the
// vehicle rule looks at driving and ignores the weapon; the melee rule accepts 11 and 12, but only
// on foot. So weapon 11 while driving passes the vehicle rule and fails the other two.
TEST_F(ContractRulesTest, EachKillRuleByWeaponAndDriving) {
    using O = Mission_Objective;
    struct Case {
        int weapon;
        bool driving;
        const char* sniper;
        const char* vehicle;
        const char* melee;
    };
    const Case cases[] = {
        {4, false, "", "Kill Target with a Vehicle", "Kill WithOut Using Guns"},
        {4, true, "", "", "Kill WithOut Using Guns"},
        {3, false, "Use a Sniper", "Kill Target with a Vehicle", "Kill WithOut Using Guns"},
        {3, true, "Use a Sniper", "", "Kill WithOut Using Guns"},
        {11, false, "Use a Sniper", "Kill Target with a Vehicle", ""},
        {11, true, "Use a Sniper", "", "Kill WithOut Using Guns"},
        {12, false, "Use a Sniper", "Kill Target with a Vehicle", ""},
        {12, true, "Use a Sniper", "", "Kill WithOut Using Guns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.weapon) + (c.driving ? " driving" : " on foot"));
        EXPECT_EQ(run(&O::Sniper_Target_Down, c.weapon, c.driving), c.sniper);
        EXPECT_EQ(run(&O::Vehicle_Hit_TargetDown, c.weapon, c.driving), c.vehicle);
        EXPECT_EQ(run(&O::Mele_TargetDown, c.weapon, c.driving), c.melee);
    }
}

TEST_F(ContractRulesTest, SniperDistanceIsTestedAfterTheWeapon) {
    // With a minimum of 40, a shot from 38.9 fails and one from 39.5 counts, so the limit applied
    // lies slightly below the set value. The row with weapon 3 at distance 30 breaks both rules
    // and must give the weapon's reason, which shows the order of the tests.
    o->min_KillDist = 40;
    struct Case {
        int weapon;
        float dist;
        const char* reason;
    };
    const Case cases[] = {
        {4, 30, "Maintain Required Distance from Target"},
        {4, 38.9f, "Maintain Required Distance from Target"},
        {4, 39.5f, ""},
        {4, 120, ""},
        {3, 30, "Use a Sniper"},
        {11, 120, "Use a Sniper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        EXPECT_EQ(run(&Mission_Objective::Sniper_Target_Down, c.weapon, false, c.dist), c.reason);
        // The hit check fails alike, and never counts.
        const int before = o->targetKilled;
        // The run above may have ended in a failure, which clears the flag, so the contract is
        // marked as running again before the second check.
        board->missionStarted = true;
        // An empty reason in the table means that the shot is allowed, so the check must return
        // true for just those rows.
        EXPECT_EQ(o->Sniper_Check(), *c.reason == 0);
        EXPECT_EQ(o->targetKilled, before);
    }
}

// Health is tested before the seat: 49.9 fails even with the player inside, while exactly 50 is
// enough. An intact car with the player still in it neither fails nor counts, and the player may
// get out and try again.
TEST_F(ContractRulesTest, StolenCarIsTakenBackOnlyIntactAndWithThePlayerOnFoot) {
    GameObject* car = GameObject::Create("Car");
    auto* vehicle = car->AddComponent<AIVehicle>();
    frames(1);
    int misc = 0;
    // The -1 shows that the event has not been raised. Afterwards it holds the curtain's alpha at
    // that moment, where 1 means the event came behind a black screen.
    float curtainAtMisc = -1;
    o->call_misc_Event.add([&] {
        ++misc;
        curtainAtMisc = curtain->alpha;
    });
    struct Case {
        float health;
        bool seated;
        const char* reason;   // "nothing": no hand-over yet
    };
    const Case cases[] = {
        {49.9f, false, "Vehicle is Damaged"},
        {49.9f, true, "Vehicle is Damaged"},
        {50, true, "nothing"},
        {50, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + (c.seated ? " seated" : " on foot"));
        board->missionStarted = true;
        board->failed_Reason_Text->text.clear();
        vehicle->currentHealth = c.health;
        // Being seated is expressed by parenting the player to the car, so the on-foot rows must
        // detach the player again.
        player->transform()->SetParent(c.seated ? car->transform() : nullptr, true);
        const int before = o->targetKilled;
        o->Check_Theft_Car(vehicle);
        // Further contacts during the hand-over start no second one.
        o->Check_Theft_Car(vehicle);
        // 2.2 s leaves room for the whole hand-over, fade included, before the result is read and
        // the next row changes the car.
        frames(frames_for(2.2f));
        std::string got = !board->missionStarted ? board->failed_Reason_Text->text
                          : o->targetKilled == before + 1 ? ""
                                                          : "nothing";
        EXPECT_EQ(got, c.reason);
    }
    // Only the last row hands the car over, and it does so once in spite of the two calls. A
    // hand-over left pending from the seated row would raise this to 2.
    EXPECT_EQ(misc, 1);
    EXPECT_FLOAT_EQ(curtainAtMisc, 1);
    EXPECT_FLOAT_EQ(curtain->alpha, 0);
}

// Two ways of alerting are compared on the same four NPCs: all living ones of the group, then a
// given list. An alert is recognised by the agent's area mask changing to all areas.
TEST_F(ContractRulesTest, AlertsReachLivingNpcsOnlyAndHideTheIndicator) {
    GameObject* group = GameObject::Create("Gang");
    auto* alerts = group->AddComponent<Mission_Objective>();
    frames(1);
    board->activeMission_Object = nullptr;
    std::vector<AI_Health*> npcs;
    for (int i = 0; i < 4; ++i) {
        AI_Health* h = npc(float(10 + 3 * i));
        h->transform()->SetParent(group->transform(), true);
        // The mask starts at a value other than AllAreas, so that a change to it can be seen.
        h->agent->areaMask = 1;
        npcs.push_back(h);
    }
    // One NPC is dead and one inactive, and neither may be alerted. That leaves numbers 0 and 2 in
    // the first round.
    npcs[1]->isDead = true;
    npcs[3]->gameObject()->SetActive(false);
    indicator->Enable_WayPoint_Indicator(true);
    alerts->Alert_Others();
    EXPECT_FALSE(indicator->enabled);
    const bool expectAll[] = {true, false, true, false};
    for (size_t i = 0; i < npcs.size(); ++i) EXPECT_EQ(npcs[i]->agent->areaMask == NavMesh::AllAreas, expectAll[i]) << i;

    // The masks go back to 1, or the alerts of the first round would be taken for new ones.
    for (AI_Health* h : npcs) h->agent->areaMask = 1;
    npcs[3]->gameObject()->SetActive(true);
    // The list holds the dead number 1 and number 3, active again by now. Only 3 may change: being
    // on the list does not help a dead NPC, and the living 0 and 2 are not on it.
    alerts->AI_Health_List = {npcs[1], npcs[3]};
    indicator->Enable_WayPoint_Indicator(true);
    alerts->Alert_Specific_Enemies();
    EXPECT_FALSE(indicator->enabled);
    const bool expectList[] = {false, false, false, true};
    for (size_t i = 0; i < npcs.size(); ++i) EXPECT_EQ(npcs[i]->agent->areaMask == NavMesh::AllAreas, expectList[i]) << i;
}

// Contract 1 is used because its template carries the tutorial component. The tutorial follows
// whichever job button is showing and ends along with the contract.
TEST_F(ContractsTest, JobTutorialShowsTheArrowWithTheJobButtonsAndEndsWithTheJob) {
    make_board([&] { board->test_Mission = 1; });
    Mission_Objective* o = start();
    ASSERT_NE(o, nullptr);
    auto* tutorial = o->gameObject()->GetComponent<Mission_Vehicle_Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(ai->isVehicle_Tutorial);
    struct Step {
        Ref<GameObject> button;
        bool arrow;
    };
    for (const Step& s : {Step{ai->Accept_Button, true}, Step{ai->Cancel_Button, false}, Step{ai->Start_Button, true},
                          Step{ai->End_Button, true}}) {
        // All service buttons go off first, so the arrow can be put down to the one button that is
        // then switched on. Cancel is the one that must not bring the arrow up.
        ai->Disable_All_ServiceButtons();
        s.button->SetActive(true);
        frames(1);
        EXPECT_EQ(ai->Arrow->activeSelf(), s.arrow) << s.button->name;
    }
    // The ride ends: the registry completes the contract and the tutorial switches itself off.
    ai->TriggerMission_Complete();
    EXPECT_FALSE(board->missionStarted);
    EXPECT_EQ(Player_Stats::Instance->money, 300);
    EXPECT_FALSE(ai->isVehicle_Tutorial);
    EXPECT_FALSE(ai->Arrow->activeSelf());
    // The flag and the arrow are off as soon as the job completes; the component's own switch is
    // looked at after one more frame.
    frames(1);
    EXPECT_FALSE(tutorial->enabled);
    // Calling the method on the disabled component still sets the flag, so the state can be
    // brought back by hand.
    tutorial->EnableVehicle_Tutorial(true);
    EXPECT_TRUE(ai->isVehicle_Tutorial);
}

// The truck can stop being full in two ways, by getting out or by dumping, and only the dump may
// count as the target. The load is collected twice to show that the first exit neither ended nor
// failed the contract.
TEST_F(ContractsTest, GarbageTutorialCountsOnlyATruckEmptiedAtTheDumpYard) {
    Garbage_CollectionSystem* gc = nullptr;
    make_board([&] {
        gc = GameObject::Create("Garbage_CollectionSystem")->AddComponent<Garbage_CollectionSystem>();
        // The system is disabled and given no active points, so the load changes only through the
        // calls made below.
        gc->enabled = false;
        gc->Max_activePoints = 0;
        ai->garbage_CollectionSystem = gc;
    });
    board->activeMission_no = 2;
    // Changing the index by hand does not refresh the board, so Initiate_Contract has to follow
    // before the start.
    board->Initiate_Contract();
    Mission_Objective* o = start();
    ASSERT_NE(o, nullptr);
    auto* tutorial = o->gameObject()->AddComponent<Mission_Vehicle_Tutorial>();
    // The flag and the listener are set before the next frame runs, so the tutorial's first update
    // already treats itself as a garbage one.
    tutorial->isGarbageTutorial = true;
    int dumpCues = 0;
    tutorial->dump_Garbage.add([&] { ++dumpCues; });
    frames(2);
    EXPECT_EQ(tutorial->GC_System.get(), gc);
    EXPECT_FALSE(ai->isVehicle_Tutorial);

    gc->Collect_Garbage(5);
    frames(1);
    EXPECT_TRUE(tutorial->isGarbageFull);
    EXPECT_EQ(dumpCues, 1);
    // Getting out of the full truck clears isFull without a dump: the contract goes on.
    gc->ExitGarbageCollection();
    frames(2);
    EXPECT_TRUE(board->missionStarted);
    EXPECT_EQ(o->targetKilled, 0);
    // Back in, the load comes back; the cue is not raised again.
    gc->Collect_Garbage(5);
    frames(2);
    EXPECT_EQ(dumpCues, 1);
    EXPECT_TRUE(board->missionStarted);
    gc->Dump_Garbage();
    frames(1);
    // The dump counts as the single target, so the contract completes at once, moves the board on
    // to 3 and switches the tutorial off.
    EXPECT_EQ(o->targetKilled, 1);
    EXPECT_FALSE(board->missionStarted);
    EXPECT_EQ(board->activeMission_no, 3);
    EXPECT_FALSE(tutorial->enabled);
}

// An offer waits for a while before Accept appears. The two rows run the same wait, once
// undisturbed and once with a contract started in the middle.
TEST_F(ContractsTest, ContractStartedDuringAJobOfferStopsTheOffer) {
    Taxi_System* taxi = nullptr;
    make_board([&] {
        // No taxi bound it: the system schedules its unload, far off here.
        ai->timeToUnload_Service = 1000;
        taxi = GameObject::Create("Taxi_System")->AddComponent<Taxi_System>();
    });
    // Type 0 is the taxi's, which makes the taxi system the active one for the offer.
    ai->active_Service_vehicleType = 0;
    ASSERT_EQ(ai->taxi_System.get(), taxi);
    struct Case {
        bool contract;
        bool accept;
    };
    // Without a contract the offer ends in Accept; a contract start in its wait stops it.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.contract);
        ai->Disable_All_ServiceButtons();
        taxi->Initialize_Ride();
        EXPECT_TRUE(ai->Service_Offer_Pending());
        EXPECT_FALSE(shown(ai->Accept_Button));
        if (c.contract) {
            ASSERT_NE(start(), nullptr);
            EXPECT_FALSE(ai->Service_Offer_Pending());
        }
        // The wait exceeds the longest delay an offer can have, so a missing Accept button means
        // that the offer was stopped, not that it is late.
        frames(frames_for(Job_System::kOfferWaitMax + 0.1f));
        EXPECT_EQ(shown(ai->Accept_Button), c.accept);
    }
    // The contract's target is still the one indicated.
    EXPECT_TRUE(indicator->enabled);
    EXPECT_EQ(indicator->target.get(), running()->transform()->GetChild(0));
}

} // namespace
