// The registry and pedestrian population in the real game scene with the big city loaded: the intro hold, the
// fill phase, re-placement from the queue, the tokens on their shared timer, the masks, hashes and effects.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "content/Content.h"
#include "content/NpcTemplate.h"
#include "content/SceneIndices.h"
#include "content/world/CityLayout.h"
#include "content/world/WorldScene.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/storage/DataDir.h"
#include "engine/core/Template.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Pedestrian.h"

using namespace engine;

namespace {

// Loads the game scene with both city scenes added, then steps the world in fixed 1/60 s frames
// and reads the manager's public state. A test that wants the population running first clears the
// intro flag, mostly through the fill helper, which runs until the cap is reached and checks each
// creation on the way. The queue tests start from that full population, deactivate pedestrians,
// hand them to the manager and watch them return. Pedestrian behaviour is switched off in the
// templates before anything is created, so measured positions stay put.
struct AIManagerTest : ::testing::Test {
    void SetUp() override {
        // Test programs run side by side: a folder of this process's own.
        DataDir::set(std::filesystem::temp_directory_path() / ("citygame-aimanager-" + std::to_string(getpid())));
        World::reset();
        SceneManager::ClearRegistry();
        content::register_scenes();
        // The game scene is loaded before the cities, which are additive so that they join it
        // instead of replacing it.
        SceneManager::LoadSceneNow(content::kGameScene);
        for (world::WorldScene s : {world::WorldScene::BigCity2, world::WorldScene::BigCity1})
            SceneManager::LoadSceneNow(world::scene_build_index(s), LoadSceneMode::Additive);
        frames(1);
        ai = AIManager::Instance.get();
        ASSERT_NE(ai, nullptr);
        // These tests are about the manager: its pedestrians stand where they are placed instead of walking off
        // and being recycled by their own leash.
        for (Template& t : ai->NPC_Prefabs)
            t = {t.name, [build = t.build](GameObject& root) {
                     // The original builder runs first because it makes the component that the
                     // next line switches off. It is captured by copy, since the template holding
                     // it is being overwritten.
                     build(root);
                     root.GetComponent<AI_Pedestrian>()->enabled = false;
                 }};
    }
    void TearDown() override {
        World::reset();
        // With an error code a failed removal does not throw out of the teardown. The folder is
        // removed before the path is cleared, because the path is read from there.
        std::error_code ec;
        std::filesystem::remove_all(DataDir::get(), ec);
        DataDir::set({});
    }

    // At 60 frames per second, 12 frames make 0.2 s and 300 make 5 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(1.0f / 60);
    }
    static std::vector<NavMeshAgent*> npcs() {
        std::vector<NavMeshAgent*> out;
        for (NavMeshAgent* a : World::get().find_all<NavMeshAgent>())
            if (a->gameObject()->CompareTag("Enemy")) out.push_back(a);
        return out;
    }
    Vector3 player_pos() const { return ai->player->position(); }
    static bool on_sidewalk(Vector3 p) {
        // Sampled points often lie on the curb line, which the road's polygons share.
        NavMeshHit hit;
        // 16 is the sidewalk's area mask, the value checked for sideWalkAreaMask below. The 0.05
        // radius accepts points that are on the sidewalk up to rounding.
        return NavMesh::SamplePosition(p, hit, 0.05f, 16);
    }
    // Runs the fill phase to its end, checking every creation as it happens.
    void fill() {
        ai->intro_On = false;
        // Starts far enough back that the first creation passes the 12-frame spacing check.
        int last_frame = -100, frame = 0;
        size_t seen = 0;
        // The manager clears this flag when the fill phase ends. The limit of 1800 frames, or 30
        // s, keeps a stalled fill from hanging the run.
        while (ai->once && frame < 60 * 30) {
            frames(1);
            ++frame;
            std::vector<NavMeshAgent*> all = npcs();
            if (all.size() == seen) continue;
            // A failed assertion here leaves the helper but not the test that called it.
            ASSERT_EQ(all.size(), seen + 1) << "one creation per tick";
            EXPECT_GE(frame - last_frame, 12) << "a 0.2 s tick apart";
            last_frame = frame;
            // Takes the last agent found as the new one, so this relies on the search listing
            // agents in creation order.
            Vector3 p = all.back()->transform()->position();
            EXPECT_TRUE(on_sidewalk(p));
            EXPECT_LE(Vector3::Distance(p, player_pos()), ai->spawnRadius);
            // Stops before the last entry, which is the newcomer itself. The half unit of slack
            // allows for small shifts between the point that was checked and where the agent
            // stands.
            for (size_t i = 0; i + 1 < all.size(); ++i)
                EXPECT_GE(Vector3::Distance(all[i]->transform()->position(), p), ai->checkRadius - 0.5f);
            seen = all.size();
        }
        EXPECT_FALSE(ai->once);
        // The manager's own counter and the number of agents in the world must agree, as the queue
        // tests build on both.
        EXPECT_EQ(ai->currentNPC, 15);
        EXPECT_EQ(npcs().size(), 15u);
    }

    AIManager* ai = nullptr;
};

TEST_F(AIManagerTest, AtCreationTheMasksAndHashesAreSet) {
    EXPECT_EQ(ai->sideWalkAreaMask, 16);
    EXPECT_EQ(ai->road_AreaMask, 1 << NavMesh::GetAreaFromName("Road"));
    EXPECT_EQ(ai->road_Sidewalk_AreaMask, ai->sideWalkAreaMask | ai->road_AreaMask);
    // Two differently spelled fields carry the same hash, so code may read either.
    EXPECT_EQ(ai->_animID_NPC_mode, ai->_animID_npc_mode);
    EXPECT_EQ(ai->_animID_NPC_mode, AnimatorStringToHash("npc_mode"));
    EXPECT_EQ(ai->_animID_hurt, AnimatorStringToHash("hurt"));
    EXPECT_NE(ai->_animID_speed, ai->_animID_hurt);
}

TEST_F(AIManagerTest, SceneBitsOfTheCombinedMaskStayAndASecondManagerRemovesItself) {
    // Fields set between begin_build and end_build are in place before the manager starts up, as
    // they would be for one loaded with a scene.
    World::get().begin_build();
    GameObject* second = GameObject::Create("AIManager 2");
    auto* other = second->AddComponent<AIManager>();
    other->road_Sidewalk_AreaMask = 1;
    World::get().end_build();
    EXPECT_EQ(AIManager::Instance.get(), ai);
    // The rejected manager is still in the world when the build ends and is gone after one frame.
    frames(1);
    EXPECT_EQ(GameObject::Find("AIManager 2"), nullptr);

    // With no registered instance the next manager stays and sets itself up instead of being
    // removed.
    AIManager::Instance = nullptr;
    World::get().begin_build();
    auto* fresh = GameObject::Create("AIManager 3")->AddComponent<AIManager>();
    fresh->road_Sidewalk_AreaMask = 1;
    World::get().end_build();
    // The area bits are added to the preset bit 1 and do not replace it: 1 | 8 | 16 = 25.
    EXPECT_EQ(fresh->road_Sidewalk_AreaMask, 1 | 8 | 16);
}

TEST_F(AIManagerTest, TheIntroHoldsEverythingBack) {
    // The scene's intro clears the flag as soon as the city is in: hold it as if the intro never got there.
    GameObject::Find("Game_Intro")->SetActive(false);
    ai->intro_On = true;
    ai->ai_once = false;
    // Ten seconds, well past the 3 s after which the ram token comes back when the intro is over.
    frames(600);
    EXPECT_EQ(ai->currentNPC, 0);
    EXPECT_TRUE(npcs().empty());
    EXPECT_TRUE(ai->once);
    EXPECT_FALSE(ai->ai_once);
    // The token timer must not even start during the intro, or a token could return early once it
    // ends.
    EXPECT_EQ(ai->ai_onceTimer, 0.0f);
}

TEST_F(AIManagerTest, TheFillPhaseCreatesOnePerTickOnFreeSidewalkUpToTheCapThenEnds) {
    fill();
    // Five more seconds have room for 25 ticks, so a fill phase that went on would show.
    frames(300);
    EXPECT_EQ(npcs().size(), 15u) << "no creation after the fill phase";
    for (NavMeshAgent* a : npcs()) {
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_EQ(a->gameObject()->layer, content::kNPCLayer);
        EXPECT_NE(a->GetComponent<CapsuleCollider>(), nullptr);
    }
}

TEST_F(AIManagerTest, QueuedNpcsWaitAtTheCapAndComeBackFartherThanAQuarterOfTheRadius) {
    fill();
    std::vector<NavMeshAgent*> all = npcs();
    // Queued while the count is at the cap (an officer raised it): they wait.
    ai->maxNPC = 12;
    for (int i = 0; i < 3; ++i) {
        all[size_t(i)]->gameObject()->SetActive(false);
        ai->ReadyToRespawn(all[size_t(i)]->transform());
        ai->ReadyToRespawn(all[size_t(i)]->transform());   // twice: still one entry and one uncount
    }
    // Three entries bring 15 down to 12. Had the repeated calls counted, this would be 9 and the
    // queue would hold six.
    EXPECT_EQ(ai->currentNPC, 12);
    EXPECT_EQ(ai->temp_NPC_List.size(), 3u);
    // Two seconds are ten ticks. With count and cap both at 12, none of them may take from the
    // queue.
    frames(120);
    EXPECT_EQ(ai->temp_NPC_List.size(), 3u);

    ai->maxNPC = 15;
    // Remembered before the frame runs, because the entry leaves the queue when its pedestrian is
    // placed again.
    Transform* head = ai->temp_NPC_List.front().get();
    for (int frame = 0; frame < 60 * 20 && !ai->temp_NPC_List.empty(); ++frame) {
        size_t before = ai->temp_NPC_List.size();
        frames(1);
        // Frames that placed nobody are skipped, so the checks run right after a placement.
        if (ai->temp_NPC_List.size() == before) continue;
        // Oldest first.
        ASSERT_TRUE(head->gameObject()->activeSelf());
        Vector3 p = head->position();
        EXPECT_GT(Vector3::Distance(p, player_pos()), ai->spawnRadius * 0.25f);
        EXPECT_LE(Vector3::Distance(p, player_pos()), ai->spawnRadius);
        EXPECT_TRUE(on_sidewalk(p));
        EXPECT_TRUE(head->GetComponent<NavMeshAgent>()->isOnNavMesh());
        // The next in line is read only while there is one, as front() on an empty list is
        // undefined.
        if (!ai->temp_NPC_List.empty()) head = ai->temp_NPC_List.front().get();
    }
    EXPECT_TRUE(ai->temp_NPC_List.empty());
    EXPECT_EQ(ai->currentNPC, 15);
}

TEST_F(AIManagerTest, ADestroyedQueuedNpcIsDroppedAndDoesNotBlockTheQueue) {
    fill();
    std::vector<NavMeshAgent*> all = npcs();
    for (int i = 0; i < 2; ++i) {
        all[size_t(i)]->gameObject()->SetActive(false);
        ai->ReadyToRespawn(all[size_t(i)]->transform());
    }
    // The survivor stands behind the destroyed one in the queue, so it can return only if the dead
    // entry is dropped.
    Transform* survivor = all[1]->transform();
    Destroy(all[0]->gameObject());   // a taxi rider removed while it waited
    for (int frame = 0; frame < 60 * 20 && !ai->temp_NPC_List.empty(); ++frame) frames(1);
    EXPECT_TRUE(ai->temp_NPC_List.empty());
    EXPECT_TRUE(survivor->gameObject()->activeSelf());
    // Queueing two took the count from 15 to 13, and the survivor's return makes it 14. The
    // destroyed one is not counted again.
    EXPECT_EQ(ai->currentNPC, 14);
    EXPECT_EQ(npcs().size(), 14u);
}

TEST_F(AIManagerTest, GenerateOffCreatesNothing) {
    ai->generateNPC = false;
    ai->intro_On = false;
    // Time for up to 25 ticks, none of which may create anything.
    frames(300);
    EXPECT_TRUE(npcs().empty());
    EXPECT_EQ(ai->currentNPC, 0);
}

TEST_F(AIManagerTest, TheTokensComeBackOnTheirSharedTimer) {
    struct Case { bool takeRam, takeMelee; float ramBack, meleeBack; };
    // Alone, the ram token takes 3 s and the melee token 4 s. The last case fits a timer that runs
    // at double speed while both are out: 3 / 2 = 1.5 s for the first, then a fresh start and 4 s
    // more for the second, 5.5 s in all.
    const Case cases[] = {{true, false, 3.0f, 0}, {false, true, 0, 4.0f}, {true, true, 1.5f, 5.5f}};
    ai->intro_On = false;
    ai->generateNPC = false;
    for (const Case& c : cases) {
        // Time left over from the previous case would bring the token back too soon.
        ai->ai_onceTimer = 0;
        // False means the token is taken, hence the negation.
        ai->ai_once = !c.takeRam;
        ai->canAttack = !c.takeMelee;
        float start = Time::time;
        // A negative time means not yet returned, so just the first frame with the token back is
        // recorded.
        float ram_at = -1, melee_at = -1;
        // Eight seconds outlast the longest expected wait of 5.5 s.
        for (int i = 0; i < 60 * 8; ++i) {
            frames(1);
            if (ram_at < 0 && ai->ai_once) ram_at = Time::time - start;
            if (melee_at < 0 && ai->canAttack) melee_at = Time::time - start;
        }
        if (c.takeRam) {
            // Allows one and a half frames, 0.025 s, since a return can be seen only at a frame
            // boundary.
            EXPECT_NEAR(ram_at, c.ramBack, 1.5f / 60) << c.takeMelee;
            EXPECT_GT(ram_at, c.ramBack - 1e-4f) << "just over, never early";
        }
        if (c.takeMelee) {
            EXPECT_NEAR(melee_at, c.meleeBack, 1.5f / 60) << c.takeRam;
        }
    }
}

TEST_F(AIManagerTest, ProbabilityOneIsAlwaysTrueAndBelowZeroNever) {
    for (int i = 0; i < 500; ++i) {
        EXPECT_TRUE(ai->Probability(1));
        EXPECT_FALSE(ai->Probability(-0.01f));
    }
    int hits = 0;
    for (int i = 0; i < 2000; ++i) hits += ai->Probability(0.2f);
    // The expected count is 400 with a standard deviation near 18. The tolerance of 80 is more
    // than four of those, so a chance failure is very unlikely.
    EXPECT_NEAR(hits / 2000.0, 0.2, 0.04);
}

TEST_F(AIManagerTest, SharedEffectsMoveAndEmitOneParticle) {
    GameObject* target = GameObject::Create("Hit");
    target->transform()->set_position({3, 1, 4});
    target->transform()->set_rotation(Quaternion::Euler(0, 90, 0));   // facing +x
    ai->Play_ai_BloodEffect(target->transform());
    EXPECT_EQ(ai->ai_bloodEffect->emitCount, 1);
    EXPECT_EQ(ai->ai_bloodEffect->transform()->position(), Vector3(3, 1, 4));
    // The target faces +x and the effect faces -x, so the blood sprays back against the target's
    // forward direction.
    EXPECT_LT(ai->ai_bloodEffect->transform()->forward().x, -0.999f);
    ai->PlayVehicleHit_Particle({5, 0, 5});
    EXPECT_EQ(ai->vehicle_hitEffect->emitCount, 1);
    // This call gets a bare point with no direction to follow, and the effect points straight up.
    EXPECT_GT(ai->vehicle_hitEffect->transform()->forward().y, 0.999f);
    ai->PlayBloodHit_Particle({1, 2, 3});
    ai->Play_ai_HitEffect(target->transform());
    ai->Play_Ground_BloodEffect(target->transform());
    EXPECT_EQ(ai->bloodEffect->emitCount + ai->ai_Vehicle_hitEffect->emitCount + ai->ground_bloodEffect->emitCount, 3);
    // Stops the test before the index below could run past the end.
    ASSERT_GE(ai->hitGround.size(), 2u);
    EXPECT_EQ(ai->hitGround[1].tag, "grass");
}

// The bounds the scene wires in face away from their cities, so the world's generator cannot swap the zones.
TEST_F(AIManagerTest, TheSceneBoundsPutEachCityInItsOwnZone) {
    ASSERT_TRUE(ai->bigCityBound && ai->smallCityBound);
    EXPECT_EQ(ai->bigCityBound->gameObject(), GameObject::Find("bigCityBound"));
    EXPECT_EQ(ai->smallCityBound->gameObject(), GameObject::Find("smallCityBound"));
    const world::CityLayout& w = world::layout();
    // The middle of a layout rectangle on the ground plane, with y at 0.
    auto centre = [](const world::Rect& r) { return Vector3{(r.xmin + r.xmax) * 0.5f, 0, (r.zmin + r.zmax) * 0.5f}; };
    struct Case {
        const char* what;
        Vector3 at;
        bool inBig, inOcean;
    };
    const Case cases[] = {
        {"the player's spawn", w.playerSpawn().position, true, false},
        {"middle of the small city", centre(w.smallCity().grid), false, false},
        {"middle of the bridge", (w.bigCityBound().position + w.smallCityBound().position) * 0.5f, false, true},
        {"middle of the big city", centre(w.bigCity().grid), true, false},
    };
    ai->intro_On = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ai->player->set_position(c.at);
        // The zone flags are refreshed by the manager's update, so a frame has to pass after the
        // player is moved.
        frames(1);
        EXPECT_EQ(ai->P_In_BigCity, c.inBig);
        EXPECT_EQ(ai->P_In_Ocean, c.inOcean);
    }
}

} // namespace
