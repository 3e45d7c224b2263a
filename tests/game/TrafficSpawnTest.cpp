// The traffic spawn pass: nothing during the intro, the distance band, the player's line of sight over two
// heights, the clear segment, the cap, the pool before the templates and its order, the lane side on a one-way
// two-lane road driven on the left, and roads whose ground is not loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/TrafficCars.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/population/AIManager.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficSystem.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace {

struct TrafficSpawn : ::testing::Test {
    TrafficSystem* ts = nullptr;
    Transform* player = nullptr;

    void SetUp() override { fresh(); }
    void TearDown() override { World::reset(); }

    void fresh() {
        World::reset();
        Random::InitState(3);
        Log::clear();
        ts = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
        ts->Traffic_Cars = {content::traffic_car_templates()[0]};
        ts->CarContainer = GameObject::Create("Cars");
        player = GameObject::Create("Player")->transform();
        ts->player = player;
    }
    // A way along +x at depth z, its lanes on the node line, with a spawn point halfway along its first segment.
    WaypointsContainer* way(float z, bool oneway = false, bool doubleLine = false, int hand = 1) {
        GameObject* o = GameObject::Create("Way " + std::to_string(z));
        auto* w = o->AddComponent<WaypointsContainer>();
        w->oneway = oneway;
        w->doubleLine = doubleLine;
        for (int k = 0; k < 2; ++k)
            GameObject::Create("Node", o->transform())->transform()->set_position({40.0f * float(k), 0, z});
        w->GetWaypoints();
        w->rightHand = hand;
        w->widthToUse = 0;
        ts->PlaceSpawnPoint(*w, 1, 0, 20);
        return w;
    }
    static GameObject* box(Vector3 at, Vector3 size, bool trigger = false) {
        GameObject* o = GameObject::Create("Box");
        o->transform()->set_position(at);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }
    // The player `d` metres from the spawn points, out of their sight behind a high wall.
    void stand_hidden(float d) {
        player->set_position({20, 0, d});
        box({20, 6, 10}, {400, 12, 1});
    }
    std::vector<TrafficCar*> placed() const {
        std::vector<TrafficCar*> out;
        for (TrafficCar* c : World::get().find_all<TrafficCar>())
            if (c->gameObject()->activeInHierarchy()) out.push_back(c);
        return out;
    }
};

TEST_F(TrafficSpawn, NothingWhileTheIntroRuns) {
    auto* ai = GameObject::Create("AIManager")->AddComponent<AIManager>();
    ai->intro_On = true;
    way(0);
    stand_hidden(100);
    ts->LoadTraffic_Cars();
    EXPECT_FALSE(Log::contains("Loading Cars"));
    EXPECT_EQ(ts->nVehicles, 0);
    ai->intro_On = false;
    ts->LoadTraffic_Cars();
    EXPECT_TRUE(Log::contains("Loading Cars"));
    EXPECT_EQ(ts->nVehicles, 1);
}

TEST_F(TrafficSpawn, PointsBetween80MetresAndTheSpawnRadius) {
    const struct { float d; bool placed; } cases[] = {{79.9f, false}, {80, true}, {150, true}, {150.1f, false}};
    for (const auto& k : cases) {
        fresh();
        way(0);
        stand_hidden(k.d);
        ts->LoadTraffic_Cars();
        EXPECT_EQ(ts->nVehicles, k.placed ? 1 : 0) << k.d;
        EXPECT_EQ(placed().size(), k.placed ? 1u : 0u) << k.d;
    }
}

TEST_F(TrafficSpawn, OnlyPointsThePlayerCannotSeeAndWhoseSegmentIsClear) {
    // Walls halfway between the player and the point; a box on the segment the car would stand on.
    const struct { const char* what; float wallHeight; bool wallTrigger; bool onSegment, segmentTrigger, placed; } cases[] = {
        {"in the open", 0, false, false, false, false},
        {"seen over a low wall along the 4 m line", 2, false, false, false, false},
        {"a wall hides both lines", 12, false, false, false, true},
        {"a trigger volume hides nothing", 12, true, false, false, false},
        {"hidden but the segment is taken", 12, false, true, false, false},
        {"hidden, a trigger volume on the segment", 12, false, true, true, true},
    };
    for (const auto& k : cases) {
        fresh();
        way(0);
        player->set_position({20, 0, 100});
        if (k.wallHeight > 0) box({20, k.wallHeight / 2, 50}, {200, k.wallHeight, 1}, k.wallTrigger);
        if (k.onSegment) box({34, 1, 0}, {2, 2, 2}, k.segmentTrigger);
        ts->LoadTraffic_Cars();
        EXPECT_EQ(ts->nVehicles, k.placed ? 1 : 0) << k.what;
    }
}

TEST_F(TrafficSpawn, TheCapStopsThePass) {
    for (float z : {0.0f, -20.0f, -40.0f}) way(z);
    stand_hidden(100);
    ts->nVehicles = 49;
    ts->LoadTraffic_Cars();
    EXPECT_EQ(ts->nVehicles, 50);
    EXPECT_EQ(placed().size(), 1u);
    ts->LoadTraffic_Cars();
    EXPECT_EQ(placed().size(), 1u);
}

TEST_F(TrafficSpawn, PooledCarsComeBackFirstInTheOrderTheyLeftAndAtRest) {
    WaypointsContainer* w = way(0);
    stand_hidden(100);
    ts->LoadTraffic_Cars();
    ts->LoadTraffic_Cars();  // the first car now stands on the segment: no second one
    ASSERT_EQ(placed().size(), 1u);
    way(-20);
    ts->LoadTraffic_Cars();
    std::vector<TrafficCar*> cars = placed();
    ASSERT_EQ(cars.size(), 2u);
    for (TrafficCar* c : cars) c->myRigidbody->set_velocity({5, 0, 0});
    cars[1]->Respawn_TrafficCar();
    cars[0]->Respawn_TrafficCar();
    EXPECT_EQ(ts->nVehicles, 0);
    ASSERT_EQ(ts->Temp_Traffic_Cars.size(), 2u);
    EXPECT_EQ(ts->Temp_Traffic_Cars.front().get(), cars[1]->gameObject());
    Log::clear();
    ts->LoadTraffic_Cars();
    EXPECT_TRUE(Log::contains("car respawned"));
    EXPECT_FALSE(Log::contains("new car instantiated"));
    ASSERT_EQ(ts->Temp_Traffic_Cars.size(), 0u);
    // The first to leave, on the first point of the pass, at rest and driving again.
    EXPECT_TRUE(cars[1]->gameObject()->activeSelf());
    EXPECT_TRUE(cars[0]->gameObject()->activeSelf());
    for (TrafficCar* c : cars) {
        EXPECT_EQ(c->myRigidbody->velocity(), Vector3::zero());
        EXPECT_TRUE(c->is_invoking("MoveCar"));
        EXPECT_EQ(c->transform()->parent(), ts->CarContainer->transform());
        EXPECT_EQ(c->tSystem.get(), ts);
        EXPECT_EQ(c->currentNode, 1);
        EXPECT_FLOAT_EQ(c->distanceToSelfDestroy, ts->around);
    }
    EXPECT_EQ(cars[1]->atualWayScript.get(), w);
}

TEST_F(TrafficSpawn, NoTemplateAndAnEmptyPoolPlaceNothing) {
    ts->Traffic_Cars.clear();
    way(0);
    stand_hidden(100);
    ts->LoadTraffic_Cars();
    EXPECT_EQ(ts->nVehicles, 0);
}

TEST_F(TrafficSpawn, LaneSideOnAOneWayTwoLaneRoad) {
    const struct { bool oneway, doubleLine; int hand, side; } cases[] = {
        {true, true, 1, 0}, {true, true, 2, 0}, {true, true, 0, 1}, {false, false, 1, 1}, {true, false, 1, 1},
    };
    for (const auto& k : cases) {
        fresh();
        way(0, k.oneway, k.doubleLine, k.hand);
        stand_hidden(100);
        ts->LoadTraffic_Cars();
        ASSERT_EQ(placed().size(), 1u);
        EXPECT_EQ(placed()[0]->sideAtual, k.side) << k.oneway << k.doubleLine << k.hand;
    }
}

TEST_F(TrafficSpawn, RoadsWhoseGroundIsNotLoadedGetNoCarsAndLoseTheirs) {
    WaypointsContainer* w = way(0);
    w->groundScene = "Big City 1";
    stand_hidden(100);
    ts->LoadTraffic_Cars();
    EXPECT_EQ(ts->nVehicles, 0);
    // Placed while it was there, the car goes back to the pool at its next tick once the ground has gone.
    w->groundScene.clear();
    ts->LoadTraffic_Cars();
    ASSERT_EQ(placed().size(), 1u);
    TrafficCar* c = placed()[0];
    w->groundScene = "Big City 1";
    c->MoveCar();
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(ts->nVehicles, 0);
    EXPECT_EQ(ts->Temp_Traffic_Cars.size(), 1u);
}

} // namespace
