// The world's scenes in the engine: city halves load and unload cleanly, and the colliders are where the layout
// says (sidewalks under every sidewalk point, roads under every lane, the sea floor under the water).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/world/WorldLayers.h"
#include "content/world/WorldScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using world::WorldScene;

namespace {

// The scene index that SetUp registers and then loads; the city scenes are loaded by name instead.
constexpr int kGameIndex = 3;
const WorldScene kCityScenes[] = {WorldScene::BigCity1, WorldScene::BigCity2, WorldScene::SmallCity1,
                                  WorldScene::SmallCity2, WorldScene::Mountain};

// Each test starts with the base of the game scene loaded and no city scene, so a test that needs
// streets under it has to load them itself.
struct WorldScenesTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        // The registry is emptied before both registrations, so each test begins with just the
        // scenes named here.
        SceneManager::ClearRegistry();
        world::register_scenes();
        SceneManager::Register(kGameIndex, "Game", [] { world::build_game_world_base(); });
        SceneManager::LoadSceneNow(kGameIndex);
        World::get().frame(1.0f / 60);
    }
    void TearDown() override { World::reset(); }

    // Steps at most ten frames for the operation to finish, then one more before the caller counts
    // or looks for objects. A failed ASSERT here leaves only this helper: the test goes on,
    // already marked as failed.
    static void run_until_done(const AsyncOperationPtr& op) {
        for (int i = 0; i < 10 && !op->isDone; ++i) World::get().frame(1.0f / 60);
        ASSERT_TRUE(op->isDone);
        World::get().frame(1.0f / 60);
    }
    static void load(WorldScene s) {
        run_until_done(SceneManager::LoadSceneAsync(std::string(world::scene_name(s)), LoadSceneMode::Additive));
    }
    static void unload(WorldScene s) { run_until_done(SceneManager::UnloadSceneAsync(std::string(world::scene_name(s)))); }
    // The sync comes first, so that the count covers the colliders as the scene objects stand now
    // and not as they were at the last physics step.
    static int bullet_objects() {
        PhysicsWorld::get().sync();
        return PhysicsWorld::get().object_count();
    }
    static void load_cities() {
        for (WorldScene s : kCityScenes) load(s);
    }
};

TEST_F(WorldScenesTest, TheGameSceneBaseHasTheBoundsSpawnSunAndOcean) {
    for (const char* name : {"bigCityBound", "smallCityBound", "Sun", "Player Spawn", "World"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    GameObject* bound = GameObject::Find("bigCityBound");
    EXPECT_EQ(bound->transform()->position(), world::layout().bigCityBound().position);
    // The two bounds face each other along x: the big city's towards +x, the small city's towards
    // -x. For a unit vector, 0.99 allows a turn of about 8 degrees.
    EXPECT_GT(bound->transform()->forward().x, 0.99f);
    EXPECT_LT(GameObject::Find("smallCityBound")->transform()->forward().x, -0.99f);
    GameObject* water = GameObject::Find("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->layer, LayerMask::NameToLayer("Water"));
}

TEST_F(WorldScenesTest, EveryWorldSceneLoadsAndUnloadsWithoutLeavingObjects) {
    for (WorldScene s : kCityScenes) {
        SCOPED_TRACE(std::string(world::scene_name(s)));
        // Both counts are taken again for each scene, before its load. As the scene is unloaded
        // before the next one comes, a leftover is reported under the scene that made it.
        size_t objects = World::get().objects().size();
        int bodies = bullet_objects();
        load(s);
        EXPECT_TRUE(SceneManager::IsLoaded(std::string(world::scene_name(s))));
        EXPECT_NE(GameObject::Find(world::scene_name(s)), nullptr);
        // The margin of ten catches a scene that reports itself loaded but builds next to nothing.
        EXPECT_GT(World::get().objects().size(), objects + 10);
        EXPECT_GT(bullet_objects(), bodies + 10);
        unload(s);
        EXPECT_FALSE(SceneManager::IsLoaded(std::string(world::scene_name(s))));
        // Here the match is exact: a single object or body left behind fails the test.
        EXPECT_EQ(World::get().objects().size(), objects);
        EXPECT_EQ(bullet_objects(), bodies);
    }
}

TEST_F(WorldScenesTest, ARayDownFromEverySidewalkPointHitsASidewalk) {
    load_cities();
    int mask = LayerMask::GetMask("SideWalk");
    for (const world::SidewalkPoint& p : world::layout().sidewalkPoints()) {
        RaycastHit hit;
        // The ray starts 1 above the point and is 2 long, so it ends 1 below it. The mask lets it
        // pass through whatever stands over the sidewalk on other layers.
        ASSERT_TRUE(Physics::Raycast(p.position + Vector3::up(), Vector3::down(), hit, 2.0f, mask))
            << p.position.x << "," << p.position.z;
        EXPECT_NEAR(hit.point.y, world::CityLayout::kSidewalkHeight, 0.01f);
        // The mask was made from the layer's name, and this compares with the layout's constant,
        // so the two have to mean the same layer.
        EXPECT_EQ(hit.gameObject()->layer, world::kSideWalkLayer);
    }
}

TEST_F(WorldScenesTest, RaysDownFindTheGroundTheLayoutDescribes) {
    const world::CityLayout& w = world::layout();
    const world::RoadNetwork& net = w.roads();
    float oceanMid = (w.bigCityBound().position.x + w.smallCityBound().position.x) * 0.5f;
    struct Case {
        const char* what;
        bool withCities;
        Vector3 at;
        int mask;
        float y;          // expected height of the hit (NaN: only that something with `tag` is hit)
        const char* tag;
    };
    // The rows without cities come first, because nothing unloads the cities once a row has loaded
    // them.
    const Case cases[] = {
        {"spawn before the cities load", false, w.playerSpawn().position, Physics::AllLayers, 0.15f, nullptr},
        {"bridge road over the ocean", false, {oceanMid, 0, 0}, LayerMask::GetMask("Road"), 0, nullptr},
        {"ocean: the water has no collider", false, {oceanMid, 0, 40}, Physics::AllLayers, -12, nullptr},
        {"beach", false, {w.bigCityBound().position.x + 30, 0, 40}, Physics::AllLayers, w.seabedHeight(w.bigCityBound().position.x + 30), nullptr},
        {"lane in the big city", true, net.lanePoint({0, 1}, 1), LayerMask::GetMask("Road"), 0, nullptr},
        {"lane in the small city", true, net.lanePoint({int(net.segments().size()) - 2, 0}, 1), LayerMask::GetMask("Road"), 0, nullptr},
        {"hills beyond the world's edge", true, {w.worldRect().xmin - 80, 0, 0}, Physics::AllLayers, std::nanf(""), "Terrain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withCities) load_cities();
        RaycastHit hit;
        // With a known height the ray starts 10 above it, at 10.15 for the spawn row. Without one
        // it starts at 150 and, being 300 long, ends at -150.
        float above = std::isnan(c.y) ? 150.0f : c.y + 10.0f;
        ASSERT_TRUE(Physics::Raycast({c.at.x, above, c.at.z}, Vector3::down(), hit, 300.0f, c.mask));
        // NaN is near no number, so the height comparison would fail for a row that only asks for
        // a tag.
        if (!std::isnan(c.y)) {
            EXPECT_NEAR(hit.point.y, c.y, 0.02f);
        }
        if (c.tag) {
            EXPECT_EQ(hit.gameObject()->tag, c.tag);
        }
    }
}

} // namespace
