// The city's junction signals: a stop volume for every lane coming into a signalled junction, where the traffic
// cars' sensors meet it, and the hand-switched sets of the big city showing the set of the traffic hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/TrafficBuild.h"
#include "content/TrafficLayers.h"
#include "content/TrafficSignals.h"
#include "content/world/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/traffic/TFShiftHand2.h"
#include "game/traffic/TrafficLights.h"
#include "game/traffic/Traffic_Signals.h"

using namespace engine;

namespace {

// Builds the junction signals into an emptied world and checks them against the road network they
// come from. The first test works out, for each lane entering a junction of three or more incoming
// lanes, where a stop box belongs and looks for one there. The second adds the traffic network for
// each hand value and reads which signal sets are active. The roads are only read, but the world
// is global, so it is reset around each test.
struct CitySignals : ::testing::Test {
    const world::RoadNetwork& roads = world::layout().roads();
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
};

TEST_F(CitySignals, EveryLaneIntoASignalledJunctionHasItsStopVolume) {
    content::build_traffic_signals(roads);
    std::vector<BoxCollider*> stops;
    for (BoxCollider* b : World::get().find_all<BoxCollider>())
        if (b->gameObject()->tag == "Stop") stops.push_back(b);
    int lanes = 0;
    for (const world::Junction& j : roads.junctions()) {
        if (j.incoming.size() < 3) continue;
        // The big city's four-way junctions hold three sets, one per hand.
        const bool big = j.scene == world::WorldScene::BigCity1 || j.scene == world::WorldScene::BigCity2;
        // A four-way junction in the big city adds 4 x 3 = 12 to the total, a three-way one adds
        // 3.
        const int sets = big && j.incoming.size() == 4 ? 3 : 1;
        for (const world::LaneRef& l : j.incoming) {
            lanes += sets;
            const Vector3 end = roads.lanePoint(l, roads.nodeCount(l) - 1, 1);
            const Vector3 dir = roads.laneDirection(l);
            // Two metres back against the driving direction and 0.9 up: a lane ending at (10, 0,
            // 0) and driven along +x wants its box at (8, 0.9, 0).
            const Vector3 want = end - dir * 2.0f + Vector3{0, 0.9f, 0};
            int found = 0;
            for (BoxCollider* b : stops) {
                // Position alone decides the match, so boxes of several sets standing on one spot
                // each go through the checks below.
                if (Vector3::Distance(b->transform()->position(), want) > 1e-3f) continue;
                ++found;
                EXPECT_TRUE(b->isTrigger);
                EXPECT_EQ(b->gameObject()->layer, content::kTrafficStopLayer);
                EXPECT_NEAR(b->size.x, roads.segment(l.segment).halfWidth, 1e-4f);
                EXPECT_NEAR(b->size.y, 1.4f, 1e-4f);
                EXPECT_NEAR(b->size.z, 1.0f, 1e-4f);
                // A box covers the same space turned by half a circle, so facing along or against
                // the lane both pass.
                EXPECT_NEAR(std::abs(Vector3::Dot(b->transform()->forward(), dir)), 1, 1e-4f);
            }
            EXPECT_GE(found, 1) << "lane " << l.segment << "/" << l.side;
        }
    }
    // Without a qualifying junction the loops would check nothing and the total below would pass
    // as 0 >= 0.
    EXPECT_GT(lanes, 0);
    // The right-hand sets place their stops on the other lanes.
    EXPECT_GE(int(stops.size()), lanes);
}

TEST_F(CitySignals, TheTrafficSetUpShowsTheSetsOfItsHand) {
    for (int hand : {0, 1, 2}) {
        // Sets left from the previous hand would otherwise be found again and compared with the
        // wrong value.
        World::reset();
        content::build_traffic_signals(roads);
        // Only this call receives the hand, so the signal sets have to exist before it.
        content::build_traffic_network(roads, hand);
        const auto shifts = World::get().find_all<TFShiftHand2>();
        ASSERT_FALSE(shifts.empty());
        for (TFShiftHand2* s : shifts) {
            EXPECT_EQ(s->rightHandObjects->gameObject()->activeSelf(), hand == 0);
            EXPECT_EQ(s->leftHandObjects->gameObject()->activeSelf(), hand == 1);
            EXPECT_EQ(s->leftHandObjectsJapan->gameObject()->activeSelf(), hand == 2);
        }
    }
    // These look at the world left by the last round, hand 2.
    EXPECT_FALSE(World::get().find_all<Traffic_Signals>().empty());
    EXPECT_FALSE(World::get().find_all<TrafficLights>().empty());
}

} // namespace
