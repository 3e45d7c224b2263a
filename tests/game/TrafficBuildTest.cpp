// The road graph of the real city, built from the generated street network for both traffic hands: the lanes
// match the street graph's lane points, every lane end leads on to exactly the lanes leaving its junction, the
// lane-start table lists every lane entry and a spawn point lies halfway along every long enough lane segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/TrafficBuild.h"
#include "content/world/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/traffic/TrafficSystem.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace {

// The test parameter is the traffic hand, 0 or 1. For each hand the road graph is built afresh in
// an empty world from the same street network, and the tests hold that network up as the expected
// result, so the builder is checked against its own input.
struct CityTraffic : ::testing::TestWithParam<int> {
    const world::RoadNetwork& roads = world::layout().roads();
    TrafficSystem* traffic = nullptr;
    std::vector<WaypointsContainer*> ways;  // by segment

    void SetUp() override {
        World::reset();
        traffic = content::build_traffic_network(roads, GetParam());
        // The tests use an index into this list as a segment number, so the ways have to come back
        // in the order of the segments. The check of the name "Way i" in the first test shows it
        // if they do not.
        ways = World::get().find_all<WaypointsContainer>();
    }
    void TearDown() override { World::reset(); }

    // Gives -1 for a way outside the list, a null one included, so an exit that leads nowhere can
    // never match a real segment.
    int segment_of(const WaypointsContainer* w) const {
        auto it = std::find(ways.begin(), ways.end(), w);
        return it == ways.end() ? -1 : int(it - ways.begin());
    }
};

float distance(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }

TEST_P(CityTraffic, EveryWayIsASegmentWhoseLanesMatchTheStreetGraph) {
    ASSERT_EQ(ways.size(), roads.segments().size());
    EXPECT_EQ(TrafficSystem::Instance.get(), traffic);
    EXPECT_EQ(traffic->trafficLightHand, GetParam());
    for (size_t i = 0; i < ways.size(); ++i) {
        const WaypointsContainer& w = *ways[i];
        EXPECT_EQ(w.gameObject()->name, "Way " + std::to_string(i));
        // Stops the test here on a mismatch, because the loop below reads lane points by index.
        ASSERT_EQ(w.waypoints.size(), roads.segment(int(i)).nodes.size());
        EXPECT_EQ(w.rightHand, GetParam());
        for (int side : {0, 1}) {
            const world::LaneRef lane{int(i), side};
            for (int k = 0; k < roads.nodeCount(lane); ++k)
                EXPECT_LT(distance(w.Node(side, k, 0), roads.lanePoint(lane, k, GetParam())), 1e-3f)
                    << "way " << i << " side " << side << " point " << k;
        }
    }
}

TEST_P(CityTraffic, EveryLaneEndLeadsToTheLanesLeavingItsJunctionAndNoFarther) {
    for (const world::LaneRef lane : roads.lanes()) {
        const WaypointsContainer& w = *ways[size_t(lane.segment)];
        const auto& next = w.nextWay(lane.side);
        const auto& sides = w.nextWaySide(lane.side);
        ASSERT_EQ(next.size(), sides.size());
        // Exits are compared as sets of segment and side, since their order does not matter. A set
        // swallows duplicates, so the size check below is what catches them: a list of two equal
        // exits gives a set of one.
        std::set<std::pair<int, int>> got, want;
        for (size_t e = 0; e < next.size(); ++e) got.insert({segment_of(next[e].get()), sides[e]});
        for (const world::LaneRef x : roads.exits(lane)) want.insert({x.segment, x.side});
        EXPECT_FALSE(got.empty()) << "lane " << lane.segment << "/" << lane.side;
        EXPECT_EQ(got, want) << "lane " << lane.segment << "/" << lane.side;
        EXPECT_EQ(got.size(), next.size()) << "an exit listed twice";
        // Every exit's entry lies at the junction this lane ends at.
        const world::Junction& j = roads.junction(roads.endJunction(lane));
        // The corner of a square lies 1.414 half sizes from its centre, so 1.5 leaves a little
        // room: with a half size of 10 an entry may lie up to 15 away.
        for (size_t e = 0; e < next.size(); ++e) {
            const Vector3 entry = next[e]->Node(sides[e], 0, 0);
            EXPECT_LE(distance(entry, j.center), j.halfSize * 1.5f) << "lane " << lane.segment << "/" << lane.side;
        }
    }
    // A freshly built way is open, has no direct connection on either side and shares the traffic
    // system's own lane-start table.
    for (const WaypointsContainer* w : ways) {
        EXPECT_FALSE(w->bloked);
        EXPECT_EQ(w->directConnectSide[0].get(), nullptr);
        EXPECT_EQ(w->directConnectSide[1].get(), nullptr);
        EXPECT_EQ(w->wpData, traffic->wpData);
    }
}

TEST_P(CityTraffic, TheLaneStartTableListsEveryLaneEntry) {
    const TrafficSystem::WpData& t = *traffic->wpData;
    ASSERT_EQ(t.size(), 2 * ways.size());
    for (size_t i = 0; i < ways.size(); ++i)
        for (int side : {0, 1}) {
            // Each way has two rows, side 0 before side 1: way 5, side 1 is row 11.
            const size_t k = 2 * i + size_t(side);
            EXPECT_TRUE(t.tsActive[k]);
            EXPECT_EQ(t.tsParent[k].get(), ways[i]);
            EXPECT_EQ(t.tsSide[k], side);
            EXPECT_FALSE(t.tsOneway[k] || t.tsOnewayDoubleLine[k]);
            EXPECT_LT(distance(t.tf01[k], roads.lanePoint({int(i), side}, 0, GetParam())), 1e-3f);
        }
}

TEST_P(CityTraffic, SpawnPointsLieHalfwayAlongEveryLongLaneSegmentFacingAlongTheLane) {
    size_t expected = 0;
    for (const world::LaneRef lane : roads.lanes()) {
        const std::vector<Vector3> p = roads.lanePoints(lane, GetParam());
        // The limit is strict, so a stretch of exactly 20 gets no spawn point.
        for (size_t k = 0; k + 1 < p.size(); ++k) expected += distance(p[k], p[k + 1]) > 20.0f ? 1 : 0;
    }
    EXPECT_EQ(traffic->wpDataSpawn.size(), expected);
    EXPECT_GT(expected, 0u);
    for (const TrafficSystem::WpDataSpawn& s : traffic->wpDataSpawn) {
        const int seg = segment_of(s.wayScript.get());
        ASSERT_GE(seg, 0);
        const world::LaneRef lane{seg, s.side};
        // The spawn's node is the start of its stretch, so node + 1 must exist too. With the two
        // points 50 apart, locateZ is 25 and the position is the midpoint.
        const Vector3 a = roads.lanePoint(lane, s.node, GetParam());
        const Vector3 b = roads.lanePoint(lane, s.node + 1, GetParam());
        EXPECT_NEAR(s.locateZ, distance(a, b) * 0.5f, 1e-3f);
        EXPECT_LT(distance(s.position, (a + b) * 0.5f), 1e-3f);
        // One direction serves the whole lane, whichever stretch the spawn point lies on.
        EXPECT_LT(distance(s.rotation * Vector3::forward(), roads.laneDirection(lane)), 1e-4f);
    }
}

// Hand 0 runs under the name "Right" and hand 1 under "Left". The same number ends up in
// rightHand, so a rightHand of 1 belongs to the "Left" runs.
INSTANTIATE_TEST_SUITE_P(Hands, CityTraffic, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 0 ? "Right" : "Left"; });

} // namespace
