// The way finder: a pick among four ways by the target's bearing, and the traffic range around it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/traffic/WayFinder.h"

using namespace engine;

namespace {

// The finder stays at the origin facing +z; the tests move the target around it and read the pick
// back by the name of the way object.
struct WayFinderTest : ::testing::Test {
    WayFinder* finder = nullptr;
    Transform* target = nullptr;

    void SetUp() override {
        World::reset();
        finder = GameObject::Create("Finder")->AddComponent<WayFinder>();
        finder->frontWay = GameObject::Create("Front Way");
        finder->backWay = GameObject::Create("Back Way");
        finder->leftWay = GameObject::Create("Left Way");
        finder->rightWay = GameObject::Create("Right Way");
        target = GameObject::Create("Player")->transform();
        finder->Target = target;
    }
    void TearDown() override { World::reset(); }

    // The target 50 m away at a bearing (degrees clockwise from the finder's forward, +z).
    void put_target(float bearing) {
        // Sine goes to x and cosine to z because the bearing starts at +z: 90 gives (50, 0, 0), to
        // the right, and -90 the left. At 50 the target is well outside the traffic range of 10.
        const float r = bearing * Mathf::Deg2Rad;
        target->set_position({50 * std::sin(r), 0, 50 * std::cos(r)});
    }
};

// The edges belong to front and back: 45 and -45 are still front, 135 and -135 already back. The
// sides get what lies strictly between.
TEST_F(WayFinderTest, PicksTheWayTowardTheTargetsBearing) {
    struct Case {
        float bearing;
        const char* way;
        const char* logged;
    };
    const Case cases[] = {
        {0, "Front Way", "Front"},   {45, "Front Way", "Front"},  {-45, "Front Way", "Front"},
        {46, "Right Way", "Right"},  {134, "Right Way", "Right"}, {135, "Back Way", "Back"},
        {180, "Back Way", "Back"},   {-135, "Back Way", "Back"},  {-134, "Left Way", "Left"},
        {-46, "Left Way", "Left"},
    };
    for (const Case& c : cases) {
        put_target(c.bearing);
        // Only lines logged from here on count, since an earlier row may have logged the same
        // word.
        const size_t from = Log::lines().size();
        GameObject* way = finder->FindWayToPlayer();
        ASSERT_NE(way, nullptr) << c.bearing;
        EXPECT_EQ(way->name, c.way) << c.bearing;
        EXPECT_EQ(finder->temp_Way.get(), way);
        EXPECT_TRUE(Log::contains(c.logged, from)) << c.bearing;
        EXPECT_FALSE(finder->insideTraffic);
    }
}

// The range includes its edge: 10 is inside and 10.5 outside. FindWayToPlayer sets the flag; a
// frame measures the distance again and clears it once the target is out.
TEST_F(WayFinderTest, WithinRangeTheTargetIsInTrafficUntilItLeaves) {
    target->set_position({0, 0, 10});
    EXPECT_EQ(finder->FindWayToPlayer(), nullptr);
    EXPECT_TRUE(finder->insideTraffic);
    EXPECT_FLOAT_EQ(finder->distance, 10);
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(finder->insideTraffic);
    target->set_position({0, 0, 10.5f});
    World::get().frame(1.0f / 60);
    EXPECT_FALSE(finder->insideTraffic);
    EXPECT_FLOAT_EQ(finder->distance, 10.5f);
    // No way that way: the pick is empty and the finder counts the target as in traffic.
    finder->rightWay = nullptr;
    put_target(90);
    EXPECT_EQ(finder->FindWayToPlayer(), nullptr);
    EXPECT_TRUE(finder->insideTraffic);
}

} // namespace
