// The wanted level on the manager: the star ladder, the cap and the kind per star, most wanted, the cool-down by
// frames, the end of an episode, and where the spawner may place a unit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SoundTestScene.h"
#include "content/world/WorldNav.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

// These are layer numbers, not masks. make() shifts them into policeLayer and
// Check_ResSpawn_Layer, so 17 becomes the bit a unit is found by and 18 the bit an obstacle is
// found by. They must stay different, or a unit would count as an obstacle at its own spawn point.
constexpr int kUnitLayer = 17;
constexpr int kBlockLayer = 18;

// Compares whole lines, so "case 1" does not match a longer line that contains it. The count
// covers what was logged since the last Log::clear().
size_t count_logged(const std::string& text) {
    size_t n = 0;
    for (const auto& l : Log::lines())
        if (l.text == text) ++n;
    return n;
}

// An object marked for destruction can still be in the world's list, so it is skipped, as are null
// entries.
size_t count_named(const std::string& name) {
    size_t n = 0;
    for (const auto& obj : World::get().objects())
        if (obj && !obj->destroying() && obj->name == name) ++n;
    return n;
}

// A stand-in unit: one collider on the police layer.
Template unit(const char* name) {
    return {name, [](GameObject& root) {
                root.layer = kUnitLayer;
                root.AddComponent<BoxCollider>()->size = {1, 2, 1};
            }};
}

// SetUp resets the shared state, make() builds the scene, then kills() and frames() drive the
// manager while the tests read its public fields. The counters and `icons` belong to the fixture,
// not to the scene: a test that builds several scenes in one body has to clear them itself between
// rows.
struct WantedTest : SoundTestScene {
    AIManager* ai = nullptr;
    GameObject* player = nullptr;
    GameObject *panel = nullptr, *banner = nullptr;
    std::vector<GameObject*> icons;
    int raised = 0, lowered = 0;

    // A flat rectangle at y = 0 made of two triangles that share the diagonal from corner 0 to
    // corner 2. Both wind the same way and face +y as long as x0 < x1 and z0 < z1.
    static void quad(NavGeometry& g, float x0, float x1, float z0, float z1, int area) {
        g.add({{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}}, {0, 1, 2, 0, 2, 3}, area);
    }

    void SetUp() override {
        SoundTestScene::SetUp();
        // A fixed seed makes the random spawn candidates repeat from run to run, so the placement
        // tests do not pass or fail by luck.
        Random::InitState(11);
        Log::clear();
        // The instance pointer is static and outlives a scene; without this a new scene could
        // start with the manager of the one before.
        AIManager::Instance = nullptr;
    }

    // The manager and the player at the origin over `geometry` (none: no navigation mesh at all).
    void make(std::shared_ptr<NavGeometry> geometry) {
        // All the wiring happens between begin_build and end_build, and the first frame runs after
        // both, so the manager never runs a frame with its fields half set.
        World::get().begin_build();
        world::register_nav_areas();
        if (geometry) GameObject::Create("Ground")->AddComponent<NavMeshSurface>()->set_geometry(geometry);
        player = GameObject::Create("Player");
        player->tag = "Player";
        panel = GameObject::Create("WantedStars");
        panel->SetActive(false);
        banner = GameObject::Create("MostWanted");
        banner->SetActive(false);
        ai = GameObject::Create("AIManager")->AddComponent<AIManager>();
        ai->player = player->transform();
        ai->generateNPC = false;
        ai->intro_On = false;
        ai->wantedStars = panel;
        ai->MostWanted = banner;
        // The icons start switched off, so an active one later proves that the manager lit it.
        // Their order in starImage is the order of the stars.
        for (int i = 0; i < 5; ++i) {
            GameObject* icon = GameObject::Create("Star" + std::to_string(i), panel->transform());
            icon->SetActive(false);
            icons.push_back(icon);
            ai->starImage.emplace_back(icon);
        }
        ai->melePolice = unit("Mele");
        ai->shooterPolice = unit("Shooter");
        ai->helicopter = unit("Helicopter");
        ai->policeLayer = 1 << kUnitLayer;
        ai->Check_ResSpawn_Layer = 1 << kBlockLayer;
        ai->Trigger_After_Wanted.add([this] { ++raised; });
        ai->Untrigger_Wanted.add([this] { ++lowered; });
        World::get().end_build();
        frames(1);
    }
    // A single rectangle with x from 80 to 120. Its nearest point is 80 from the player at the
    // origin, beyond the 50 within which CreatePolice refuses a point, so distance cannot rule out
    // a point on it.
    static std::shared_ptr<NavGeometry> sidewalk_ring() {
        auto g = std::make_shared<NavGeometry>();
        quad(*g, 80, 120, -20, 20, world::kSideWalkNavArea);
        return g;
    }
    // No frame runs between the kills, so the cool-down timer does not move while they are
    // counted.
    void kills(int n) {
        for (int i = 0; i < n; ++i) ai->SetWanted();
    }
    static int mask(int area) { return 1 << area; }
};

// The state expected once the total number of kills reaches `kills`. The totals are absolute; the
// loop turns them into steps, so going from 10 to 14 makes four more kills.
struct Rung {
    int kills, star, maxPolice;
};

// Stars come at kills 3, 8, 15, 24 and 35. The kill that brings a star and the ones right after it
// lift the cap by one each until that star's limit of 3, 6, 8, 10 or 12. For star 2, kills 8, 9
// and 10 give 4, 5 and 6, and kill 14 still leaves 6.
TEST_F(WantedTest, KillsClimbTheLadderRaisingTheCapAndSettingTheKindOnlyBelowIt) {
    make(nullptr);
    const int both = mask(world::kSideWalkNavArea) | mask(world::kRoadNavArea);
    const int road = mask(world::kRoadNavArea);
    const Rung ladder[] = {{1, 0, 0},   {2, 0, 0},   {3, 1, 1},   {4, 1, 2},   {5, 1, 3},   {6, 1, 3},
                           {7, 1, 3},   {8, 2, 4},   {9, 2, 5},   {10, 2, 6},  {14, 2, 6},  {15, 3, 7},
                           {16, 3, 8},  {23, 3, 8},  {24, 4, 9},  {25, 4, 10}, {34, 4, 10}, {35, 5, 11},
                           {36, 5, 12}, {40, 5, 12}};
    int done = 0;
    for (const Rung& r : ladder) {
        SCOPED_TRACE("kill " + std::to_string(r.kills));
        kills(r.kills - done);
        done = r.kills;
        EXPECT_EQ(ai->bodyCount, r.kills);
        EXPECT_EQ(ai->star, r.star);
        EXPECT_EQ(ai->isWanted, r.star > 0);
        EXPECT_EQ(ai->maxPolice, r.maxPolice);
        // Each star is worth 60 seconds of cool-down, held as a negative number: three stars give
        // -180. Since no frame has run, the value is exact.
        EXPECT_FLOAT_EQ(ai->wantedTimer, -60.f * float(r.star));
        EXPECT_EQ(panel->activeSelf(), r.star > 0);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(icons[size_t(i)]->activeSelf(), i < r.star) << "icon " << i;
        if (r.star > 0) {
            // Up to two stars units may come on sidewalks and roads; from the third star on, roads
            // alone.
            EXPECT_EQ(ai->currentPoliceNavArea, r.star <= 2 ? both : road);
            // From the third star the name is empty because make() sets no template for the kinds
            // used there.
            EXPECT_EQ(ai->currentPoliceType.name, r.star == 1 ? "Mele" : r.star == 2 ? "Shooter" : "");
        }
    }
    // The event marks the start of an episode, not each new star, so five stars raise it once.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(ai->isMostWanted, false);
    // The "case" line is logged once for each kill that lifts the cap. Stars 1 and 2 lift it three
    // times each (1 to 3, 4 to 6), stars 3 to 5 twice each (7 to 8, 9 to 10, 11 to 12).
    for (int star = 1; star <= 5; ++star)
        EXPECT_EQ(count_logged("case " + std::to_string(star)), star <= 2 ? 3u : 2u) << "star " << star;
    // The helicopter came once, at the fifth star, at a fixed height and z east of the player.
    ASSERT_EQ(count_named("Helicopter"), 1u);
    Vector3 heli = GameObject::Find("Helicopter")->transform()->position();
    EXPECT_FLOAT_EQ(heli.x, 400);
    EXPECT_FLOAT_EQ(heli.y, 70);
    EXPECT_FLOAT_EQ(heli.z, 40);

    // Kill 41 is the last counted: most wanted, the banner, no cool-down any more; kill 42 is ignored.
    kills(1);
    EXPECT_TRUE(ai->isMostWanted);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(ai->bodyCount, 41);
    EXPECT_FLOAT_EQ(ai->wantedTimer, -300);
    kills(1);
    EXPECT_EQ(ai->bodyCount, 41);
    EXPECT_EQ(ai->maxPolice, 12);
    // The military vehicles have no template here: nothing is counted, and it is said once.
    EXPECT_EQ(ai->currentPolice, 0);
    // Two seconds at 60 frames a second hold about ten spawn intervals, so a warning repeated at
    // every attempt would show in the count below.
    frames(120);
    EXPECT_EQ(ai->currentPolice, 0);
    EXPECT_TRUE(ai->isWanted);
    size_t warned = 0;
    for (const auto& l : Log::lines())
        if (l.text.find("no template for the police unit") != std::string::npos) ++warned;
    EXPECT_EQ(warned, 1u);
}

// The reset clears the stars, the kills, the unit count and the timer, but not maxPolice or
// currentPoliceType. In the second episode the cap is still 6, which is not below star 1's limit
// of 3, so the step that lifts the cap, logs "case 1" and picks the melee unit is not entered.
TEST_F(WantedTest, ASecondEpisodeKeepsTheCapAndTheGunmenOfTheFirst) {
    make(nullptr);
    kills(10);
    ASSERT_EQ(ai->star, 2);
    // Set by hand: without a navigation mesh no unit is placed, and a count already at 0 would not
    // show that the reset clears it.
    ai->currentPolice = 4;
    ai->Reset_Wanted();
    EXPECT_FALSE(ai->isWanted);
    EXPECT_EQ(ai->star, 0);
    EXPECT_EQ(ai->bodyCount, 0);
    EXPECT_EQ(ai->currentPolice, 0);
    EXPECT_FLOAT_EQ(ai->wantedTimer, 0);
    EXPECT_FALSE(panel->activeSelf());
    for (GameObject* icon : icons) EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(lowered, 1);
    EXPECT_EQ(ai->maxPolice, 6);

    // The first episode has already logged "case 1" three times; clearing the log makes the later
    // zero speak for the second one.
    Log::clear();
    kills(3);
    EXPECT_EQ(ai->star, 1);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(ai->maxPolice, 6);
    EXPECT_EQ(ai->currentPoliceType.name, "Shooter");
    EXPECT_EQ(count_logged("case 1"), 0u);
}

// At one star the timer starts at -60 and the check comes about 61 s later. If a unit is near, the
// timer goes back to -20 and the next check follows about 21 s after, so that row ends at frame
// (61 + 21) * 60 = 4920. A kill at 30 s starts the 60 s again and ends at (30 + 61) * 60 = 5460.
TEST_F(WantedTest, TheCoolDownEndsTheLevelOnlyWhenNoUnitIsNear) {
    struct Case {
        const char* what;
        bool officerNear;   // a unit 150 away at the first check, gone before the second
        int killAtFrame;    // one more kill then (0: none)
        int clearedAfter;   // frames from the third kill to the end of the episode
    };
    const Case cases[] = {
        {"nobody near", false, 0, 61 * 60},
        {"an officer at 150", true, 0, (61 + 21) * 60},
        {"a kill after 30 s", false, 30 * 60, (30 + 61) * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already run SetUp once, and runs TearDown once more after the
        // loop, so both must stand being called twice in a row.
        SetUp();
        make(nullptr);
        // Only the cool-down here: no unit is spawned.
        ai->melePolice = {};
        GameObject* officer = nullptr;
        if (c.officerNear) {
            officer = Instantiate(unit("Officer"), {150, 0, 0}, Quaternion::identity());
        }
        kills(3);
        ASSERT_TRUE(ai->isWanted);
        // Five frames either way allow for rounding in the summed frame times.
        const int margin = 5;
        for (int f = 1; f <= c.clearedAfter + margin; ++f) {
            frames(1);
            if (f == c.killAtFrame) kills(1);
            // Frame 3665 is just past the first check: the timer was put back to -20 and has run
            // 5/60 s since, which the tolerance of 0.2 covers.
            if (officer && f == 61 * 60 + margin) {
                EXPECT_TRUE(ai->isWanted);
                EXPECT_NEAR(ai->wantedTimer, -20, 0.2f);
                Destroy(officer);
                officer = nullptr;
            }
            // Still wanted five frames before the expected end and no longer five frames after it:
            // together they pin the end to a window of ten frames.
            if (f == c.clearedAfter - margin) {
                EXPECT_TRUE(ai->isWanted) << "frame " << f;
            }
        }
        EXPECT_FALSE(ai->isWanted);
        EXPECT_EQ(lowered, 1);
        EXPECT_FALSE(panel->activeSelf());
        TearDown();
        // The same fixture object serves every row. Left alone, `lowered` would reach 2 in the
        // second row and `icons` would keep pointers into a scene that is gone.
        raised = lowered = 0;
        icons.clear();
    }
}

TEST_F(WantedTest, TheSpawnerPlacesOneUnitAFifthOfASecondUpToTheCap) {
    make(sidewalk_ring());
    kills(5);
    ASSERT_EQ(ai->maxPolice, 3);
    // The interval of 0.2 s is 12 frames: after 11 nothing has been placed, after 13 there is one
    // unit.
    frames(11);
    EXPECT_EQ(ai->currentPolice, 0);
    frames(2);
    EXPECT_EQ(ai->currentPolice, 1);
    // Two more seconds would be enough for about ten units, so stopping at 3 is the cap at work
    // and not a lack of time.
    frames(120);
    EXPECT_EQ(ai->currentPolice, 3);
    EXPECT_EQ(count_named("Mele"), 3u);
    for (const auto& obj : World::get().objects()) {
        if (!obj || obj->name != "Mele") continue;
        Vector3 p = obj->transform()->position();
        EXPECT_GT(Vector3::Distance(p, Vector3::zero()), 50);
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.1f, mask(world::kSideWalkNavArea)));
    }
}

// CreatePolice is called directly, with no kills and so no raised cap; what is tested is the
// choice of the point, not the pace or the cap, which belong to the spawner.
TEST_F(WantedTest, CreatePoliceRefusesNearPointsOccupiedPointsAndMissingMesh) {
    struct Case {
        const char* what;
        float x0, x1;     // the only sidewalk, along x (z from -2 to 2)
        int area;
        // `trigger` matters only where `blocker` is set.
        bool blocker, trigger;
        bool placed;
    };
    const Case cases[] = {
        {"farther than 50", 51, 56, world::kSideWalkNavArea, false, false, true},
        {"within 50", 44, 49.5f, world::kSideWalkNavArea, false, false, false},
        {"occupied", 51, 56, world::kSideWalkNavArea, true, false, false},
        {"a trigger there", 51, 56, world::kSideWalkNavArea, true, true, true},
        {"no mesh of the area", 51, 56, world::kRoadNavArea, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto g = std::make_shared<NavGeometry>();
        quad(*g, c.x0, c.x1, -2, 2, c.area);
        make(g);
        if (c.blocker) {
            GameObject* b = GameObject::Create("Blocker");
            b->layer = kBlockLayer;
            b->transform()->set_position({(c.x0 + c.x1) / 2, 0, 0});
            auto* box = b->AddComponent<BoxCollider>();
            // Centred at x = 53.5, the box reaches from 49.5 to 57.5 and from -4 to 4 in z. That
            // covers the whole strip, so no free point is left on it.
            box->size = {8, 2, 8};
            box->isTrigger = c.trigger;
            frames(1);
        }
        // The stars normally choose the area; with no kills it has to be set here.
        ai->currentPoliceNavArea = mask(world::kSideWalkNavArea);
        // A candidate farther than 200 from the strip finds no point: some draws miss even where it is free.
        for (int i = 0; i < 40; ++i) ai->CreatePolice(ai->melePolice);
        // How many of the 40 calls succeed depends on the draws, so the row asks just for some or
        // none. The next check ties the counter to the units that really exist.
        EXPECT_EQ(ai->currentPolice > 0, c.placed);
        EXPECT_EQ(count_named("Mele"), size_t(ai->currentPolice));
        TearDown();
        icons.clear();
    }
}

// The two distances bracket the radius: the unit is 1 wide, so its near face is at 149.5 in the
// row that is seen and at 204.5 in the one that is not.
TEST_F(WantedTest, CheckNearByPoliceSeesSolidUnitsOnItsLayersWithinTheRadius) {
    struct Case {
        const char* what;
        float x;
        int layer;
        bool trigger;
        bool near;
    };
    const Case cases[] = {
        {"at 150", 150, kUnitLayer, false, true},   {"at 205", 205, kUnitLayer, false, false},
        {"a trigger", 150, kUnitLayer, true, false}, {"another layer", 150, kBlockLayer, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        make(nullptr);
        GameObject* o = GameObject::Create("Unit");
        o->layer = c.layer;
        o->transform()->set_position({c.x, 0, 0});
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {1, 2, 1};
        box->isTrigger = c.trigger;
        frames(1);
        EXPECT_EQ(ai->CheckNearBy_Police(), c.near);
        TearDown();
        icons.clear();
    }
}

TEST_F(WantedTest, APoliceCarIsPutBackOnAFreeRoadPointOrStaysAway) {
    struct Case {
        const char* what;
        int area;
        bool placed;
    };
    for (const Case& c : {Case{"road", world::kRoadNavArea, true}, Case{"sidewalk only", world::kSideWalkNavArea, false}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto g = std::make_shared<NavGeometry>();
        quad(*g, -30, 30, -4, 4, c.area);
        make(g);
        GameObject* car = GameObject::Create("Car");
        car->transform()->set_position({500, 0, 500});
        // The car starts switched off and far away, so being active afterwards means that the call
        // found a place for it.
        car->SetActive(false);
        ai->p_timer = 0.1f;
        ai->ReSpawnPoliceCar(car->transform());
        EXPECT_EQ(car->activeSelf(), c.placed);
        if (c.placed) {
            // The farthest corner of the strip is sqrt(30² + 4²), about 30.3, from the origin, so
            // every point on it passes, while the start at (500, 500) is about 707 away.
            EXPECT_LT(Vector3::Distance(car->transform()->position(), Vector3::zero()), 31);
            EXPECT_FLOAT_EQ(ai->p_timer, 0);
        }
        TearDown();
        icons.clear();
    }
}

} // namespace
