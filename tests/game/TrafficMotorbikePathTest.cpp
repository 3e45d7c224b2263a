// Traffic motorbike loops laid on the generated city's roads: down one lane of a segment and back up the other.
#include <gtest/gtest.h>

#include <vector>

#include "content/TrafficMotorbike.h"
#include "content/world/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/traffic/TrafficBike.h"

using namespace engine;

namespace {

// Each test lays its loops in an empty world on the roads of the generated city, which serve as
// the expected result as well.
struct TrafficMotorbikePath : ::testing::Test {
    const world::RoadNetwork& roads = world::layout().roads();
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
};

TEST_F(TrafficMotorbikePath, NodesRunDownOneLaneAndBackUpTheOther) {
    const int count = int(roads.segments().size());
    // From three segments up, the first, middle and last picked below are all different: 0, 1 and
    // 2 of 3.
    ASSERT_GT(count, 2);
    for (int segment : {0, count / 2, count - 1}) {
        SCOPED_TRACE(segment);
        GameObject* path = content::build_motorbike_path(roads, segment, "Bike Loop");
        ASSERT_TRUE(path);
        // Each lane's points run in its own driving direction, so side 1 followed by side 0 makes
        // a round trip without reordering.
        std::vector<Vector3> expected = roads.lanePoints({segment, 1});
        for (const Vector3& p : roads.lanePoints({segment, 0})) expected.push_back(p);
        Transform* t = path->transform();
        // Must hold before the loop below reads expected by the child's index.
        ASSERT_EQ(t->childCount(), int(expected.size()));
        for (int k = 0; k < t->childCount(); ++k) EXPECT_TRUE(t->GetChild(k)->position() == expected[size_t(k)]) << k;
        // The two lanes lie on opposite sides of the centre line, so the loop turns round at each end.
        EXPECT_GT(Vector3::Distance(expected.front(), expected.back()), 2.0f);
    }
}

TEST_F(TrafficMotorbikePath, ABikeStartsOnTheLoop) {
    GameObject* path = content::build_motorbike_path(roads, 0, "Bike Loop");
    GameObject* o = Instantiate(content::traffic_motorbike_template(), path->transform()->GetChild(0)->position(),
                                Quaternion::identity(), nullptr);
    auto* bike = o->GetComponent<TrafficBike>();
    bike->Init(path);
    EXPECT_EQ(bike->countWays, path->transform()->childCount());
    // The bike was placed on point 0, so its first target is the next one.
    EXPECT_EQ(bike->currentNode, 1);
    EXPECT_TRUE(bike->is_invoking("MoveCar"));
}

TEST_F(TrafficMotorbikePath, NoLoopForASegmentThatDoesNotExist) {
    // One below the first segment and one past the last: both give null, so callers have to check
    // the path before using it.
    EXPECT_EQ(content::build_motorbike_path(roads, -1, "Bike Loop"), nullptr);
    EXPECT_EQ(content::build_motorbike_path(roads, int(roads.segments().size()), "Bike Loop"), nullptr);
}

} // namespace
