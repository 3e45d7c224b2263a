// The big city's traffic motorbikes: three to each half, each on a loop around a block whose points follow its
// lanes without a gap, on the layer the traffic cars' sensors see; the small cities have none.
#include <gtest/gtest.h>

#include "content/TrafficBikes.h"
#include "content/TrafficLayers.h"
#include "content/world/WorldScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/traffic/TrafficBike.h"

using namespace engine;

namespace {

TEST(TrafficBikesCity, ThreeBikesLoopBlocksInEachHalfOfTheBigCity) {
    const struct { world::WorldScene scene; size_t bikes; } cases[] = {
        {world::WorldScene::BigCity1, 3}, {world::WorldScene::BigCity2, 3}, {world::WorldScene::SmallCity1, 0}};
    for (const auto& k : cases) {
        World::reset();
        GameObject* root = GameObject::Create("Scene");
        content::build_traffic_bikes(k.scene, root);
        const auto bikes = World::get().find_all<TrafficBike>();
        ASSERT_EQ(bikes.size(), k.bikes);
        for (TrafficBike* b : bikes) {
            EXPECT_EQ(b->gameObject()->layer, content::kTrafficCarLayer);
            ASSERT_TRUE(b->path);
            Transform* p = b->path->transform();
            ASSERT_GE(p->childCount(), 8);
            // Round the loop, back to the start across the last junction.
            for (int i = 0; i < p->childCount(); ++i) {
                const Vector3 a = p->GetChild(i)->position(), c = p->GetChild((i + 1) % p->childCount())->position();
                EXPECT_LT(Vector3::Distance(a, c), 30.0f) << i;
            }
            EXPECT_LT(Vector3::Distance(b->transform()->position(), p->GetChild(0)->position()), 0.1f);
        }
    }
    World::reset();
}

} // namespace
