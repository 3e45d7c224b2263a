// The city zones on a small scene with the two bounds of the game's world: side values and flags of the zone test,
// the delayed steps a zone change asks for, and which city halves those steps leave loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

// Drives the AIManager's zone test by moving a bare player object between two cities and the
// water, then lets time run and looks at which scenes are loaded. SetUp registers four empty city
// halves and a Game scene that builds the player, the manager and its two bounds. Entering a zone
// sets flags at once and asks for a delayed step; that step loads and unloads halves about three
// seconds later, if the player is still in the zone. Time passes only through frames(), in ticks
// of kFrame, so the tests can look just before and just after a step is due.
constexpr float kFrame = 0.1f;
constexpr Vector3 kBigStreet{-200, 0, 0};
constexpr Vector3 kOcean{0, 0, 0};
constexpr Vector3 kSmallPromenade{146, 0, 0};
// The order gives the registry numbers: SetUp counts from 10, so the big city is 10 and 11 and the
// small city 12 and 13.
const std::vector<std::string> kHalves{"Big City 1", "Big City 2", "Small City 1", "Small City 2"};

struct CityStreamingTest : ::testing::Test {
    AIManager* ai = nullptr;
    Transform* player = nullptr;

    void SetUp() override {
        World::reset();
        // The registry and the Instance pointer are static and outlive the world. Without this a
        // second SetUp would register the same scenes again, and Instance would point at a
        // destroyed manager.
        SceneManager::ClearRegistry();
        AIManager::Instance = nullptr;
        int index = 10;
        for (const std::string& name : kHalves)
            SceneManager::Register(index++, name, [name] { GameObject::Create(name); });
        // The lambda runs when scene 3 is loaded below, and only then are player and ai set;
        // nothing may use them earlier.
        SceneManager::Register(3, "Game", [this] {
            player = GameObject::Create("Player")->transform();
            ai = GameObject::Create("AIManager")->AddComponent<AIManager>();
            ai->player = player;
            // The two bounds face each other across the water. A place in front of both is ocean;
            // a place behind one, or exactly level with it, belongs to that bound's city.
            ai->bigCityBound = bound("bigCityBound", -140, Vector3::right());
            ai->smallCityBound = bound("smallCityBound", 140, Vector3::left());
            ai->intro_On = false;
            ai->once = false;   // no templates here: keep the population quiet
        });
        SceneManager::LoadSceneNow(3);
        // As the intro leaves it: the big city in, the zone test not yet run.
        SceneManager::LoadSceneNow(11, LoadSceneMode::Additive);
        SceneManager::LoadSceneNow(10, LoadSceneMode::Additive);
        // The journeys count log lines, so whatever the loading above wrote must not be among
        // them.
        Log::clear();
    }
    void TearDown() override {
        World::reset();
        SceneManager::ClearRegistry();
        AIManager::Instance = nullptr;
    }

    static Transform* bound(const char* name, float x, Vector3 forward) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPositionAndRotation({x, 0, 0}, Quaternion::LookRotation(forward));
        return t;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kFrame);
    }
    // Adding a half rounds to the nearest frame: 3.5 / 0.1 may come out just under 35 in floating
    // point, and a plain cut would lose a frame.
    static int seconds(float s) { return int(s / kFrame + 0.5f); }
    // The halves whose scene is really there (not pending).
    static std::set<std::string> built() {
        std::set<std::string> out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            if (SceneManager::GetSceneAt(i).name != "Game") out.insert(SceneManager::GetSceneAt(i).name);
        return out;
    }
    // Counts lines equal to the text, not lines containing it. The city steps log when they run,
    // which makes this a count of steps.
    static int logged(const std::string& text) {
        const auto& lines = Log::lines();
        return int(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
    }
    std::set<std::string> pending_steps() const {
        std::set<std::string> out;
        for (const char* name : {"Load_BigCity", "Load_SmallCity", "Load_Ocean"})
            if (ai->is_invoking(name)) out.insert(name);
        return out;
    }
};

TEST_F(CityStreamingTest, TheZoneTestSetsSideValuesFlagsAndRequestsFromTheFirstTest) {
    struct Case {
        const char* what;
        Vector3 at;
        float bigSide, smallSide;
        bool inBig, inOcean, outOfRange;
        std::set<std::string> requested;
    };
    // The side value is the cosine between the bound's forward and the direction to the player.
    // From the big bound, {-180, 0, 30} lies 40 behind and 30 aside, 50 away, so it is -40 / 50 =
    // -0.8. A value of 0 still counts as the city. A first test on the water asks for no step,
    // though it does put the player out of range.
    const Case cases[] = {
        {"big city street", kBigStreet, -1, 1, true, false, false, {"Load_BigCity"}},
        {"big city off the bridge's line", {-180, 0, 30}, -0.8f, 0.995634f, true, false, false, {"Load_BigCity"}},
        {"exactly on the big-city bound", {-140, 0, 0}, 0, 1, true, false, false, {"Load_BigCity"}},
        {"a hair above the big-city bound", {-140, 0.000005f, 0}, 0, 1, true, false, false, {"Load_BigCity"}},
        {"small city promenade", kSmallPromenade, 1, -1, false, false, false, {"Load_SmallCity"}},
        {"exactly on the small-city bound", {140, 0, 0}, 1, 0, false, false, false, {"Load_SmallCity"}},
        {"middle of the bridge", kOcean, 1, 1, false, true, true, {}},
        {"ocean off the bridge", {-100, 0, 30}, 0.8f, 0.992278f, false, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a manager that has not yet run its zone test, so the whole scene is
        // built anew.
        SetUp();
        player->set_position(c.at);
        frames(1);
        EXPECT_NEAR(ai->bigCityBound_dist, c.bigSide, 1e-5f);
        EXPECT_NEAR(ai->smallCityBound_dist, c.smallSide, 1e-5f);
        EXPECT_EQ(ai->P_In_BigCity, c.inBig);
        EXPECT_EQ(ai->P_In_Ocean, c.inOcean);
        EXPECT_EQ(ai->playerOutOf_reSpawnRange, c.outOfRange);
        EXPECT_EQ(pending_steps(), c.requested);
    }
}

// A journey: each leg puts the player somewhere and holds him there; then 3.2 s pass at the last place.
TEST_F(CityStreamingTest, EachStepLoadsItsZonesHalvesOnlyIfThePlayerIsStillThere) {
    struct Leg {
        Vector3 at;
        float hold;
    };
    struct Case {
        const char* what;
        std::vector<Leg> legs;
        std::set<std::string> loaded;
        int bigSteps, smallSteps;   // city steps that ran (each logs, whatever it then does)
        bool outOfRange;
        const char* keptThroughout; // a half that must never go while the last place is held
    };
    // A step decides by where the player is when it runs, not when it was asked for. In the quick
    // trip through three zones the second big-city step still runs and logs, hence 2, but finds
    // the player in the small city and loads nothing.
    const Case cases[] = {
        {"first test in the big city only clears the flag", {{kBigStreet, 0}}, {"Big City 1", "Big City 2"}, 1, 0,
         false, "Big City 2"},
        {"leaving the big city keeps the halves by the ocean", {{kBigStreet, 3.5f}, {kOcean, 0}},
         {"Big City 1", "Small City 1"}, 1, 0, true, "Big City 1"},
        {"reaching the small city", {{kBigStreet, 3.5f}, {kOcean, 3.5f}, {kSmallPromenade, 0}},
         {"Small City 1", "Small City 2"}, 1, 1, false, "Small City 1"},
        {"city to city without the ocean asks for nothing", {{kBigStreet, 3.5f}, {kSmallPromenade, 0}},
         {"Big City 1", "Big City 2"}, 1, 0, false, nullptr},
        {"back on the water before the small city's step",
         {{kBigStreet, 3.5f}, {kOcean, 3.5f}, {kSmallPromenade, 1}, {kOcean, 0}}, {"Big City 1", "Small City 1"}, 1, 1,
         true, "Small City 1"},
        {"big city, water and small city within 3 s",
         {{kBigStreet, 3.5f}, {kOcean, 3.5f}, {kBigStreet, 0.5f}, {kOcean, 0.5f}, {kSmallPromenade, 0}},
         {"Small City 1", "Small City 2"}, 2, 1, false, "Small City 1"},
        {"a long swim asks for one ocean step", {{kBigStreet, 3.5f}, {kOcean, 20}}, {"Big City 1", "Small City 1"}, 1,
         0, true, "Big City 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const Leg& leg : c.legs) {
            player->set_position(leg.at);
            // A hold of 0 still gives one frame, so that the zone test sees every place on the
            // way.
            frames(std::max(1, seconds(leg.hold)));
        }
        for (int i = 0; i < seconds(3.2f); ++i) {
            frames(1);
            // Looked at in every frame, because a half dropped and loaded again would look right
            // at the end while the ground had vanished under the player.
            if (c.keptThroughout) {
                ASSERT_TRUE(built().count(c.keptThroughout)) << "frame " << i;
            }
        }
        EXPECT_EQ(built(), c.loaded);
        EXPECT_EQ(logged("Loading Big City"), c.bigSteps);
        EXPECT_EQ(logged("Loading Small City"), c.smallSteps);
        EXPECT_EQ(ai->playerOutOf_reSpawnRange, c.outOfRange);
        EXPECT_TRUE(pending_steps().empty()) << "a zone asks once, when it is entered";
    }
}

TEST_F(CityStreamingTest, SpawningStopsAsTheWaterIsReachedAndResumesWithTheCityStep) {
    player->set_position(kBigStreet);
    frames(seconds(3.5f));
    player->set_position(kOcean);
    frames(1);
    EXPECT_TRUE(ai->playerOutOf_reSpawnRange);
    // With the frame above this stops just short of the three seconds, so the old halves must
    // still stand; the next three frames carry it past the step.
    frames(seconds(2.9f));
    EXPECT_EQ(built(), (std::set<std::string>{"Big City 1", "Big City 2"}));
    frames(seconds(0.3f));
    EXPECT_EQ(built(), (std::set<std::string>{"Big City 1", "Small City 1"}));
    EXPECT_TRUE(ai->playerOutOf_reSpawnRange) << "the ocean step changes no flag";

    player->set_position(kSmallPromenade);
    frames(seconds(2.9f));
    // Reaching the city does not clear the flag; spawning waits for the city's step, which also
    // brings in its second half.
    EXPECT_TRUE(ai->playerOutOf_reSpawnRange);
    EXPECT_EQ(built(), (std::set<std::string>{"Big City 1", "Small City 1"}));
    frames(seconds(0.3f));
    EXPECT_FALSE(ai->playerOutOf_reSpawnRange);
    EXPECT_EQ(built(), (std::set<std::string>{"Small City 1", "Small City 2"}));
}

TEST_F(CityStreamingTest, SceneLoadedCountsPendingLoadsInAndPendingUnloadsOut) {
    // No frame runs after these two requests, so both are still pending when they are checked.
    SceneManager::LoadSceneAsync("Small City 1", LoadSceneMode::Additive);
    SceneManager::UnloadSceneAsync("Big City 2");
    EXPECT_TRUE(ai->Scene_Loaded("Small City 1"));
    EXPECT_FALSE(ai->Scene_Loaded("Big City 2"));
    EXPECT_TRUE(ai->Scene_Loaded("Big City 1"));
    EXPECT_FALSE(ai->Scene_Loaded("Small City 2"));
    // A name that was never registered is simply not loaded.
    EXPECT_FALSE(ai->Scene_Loaded("Atlantis"));
}

} // namespace
