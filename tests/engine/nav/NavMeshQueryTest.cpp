// Areas, masks, sampling and the mesh's extent, on a street of two sidewalks and a road.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"
#include "tests/engine/nav/NavTestWorld.h"

using namespace engine;
using namespace navtest;

namespace {

// Areas are named and both surfaces added before a test body runs. The sampling tests then query
// with no frame or update in between, so a query has to see surfaces added just before it.
struct NavMeshQueryTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        name_areas();
        add_surface("Street", street());
        add_surface("Island", island());
    }
    void TearDown() override { World::reset(); }
};

TEST_F(NavMeshQueryTest, AreaNamesGiveMasksAndUnknownNamesGiveAnErrorAndNoBits) {
    struct Case { const char* name; int area; int mask; };
    // A mask is 1 shifted left by the area number: Road is 3, so 1 << 3 gives 8, and SideWalk is
    // 4, giving 16. An unknown name gives -1 as its area but 0 as its mask, so it selects nothing.
    // "Sidewalk" differs from the registered "SideWalk" in one capital, so the lookup must respect
    // case.
    const Case cases[] = {{"Walkable", 0, 1}, {"Jump", 2, 4}, {"Road", 3, 8}, {"SideWalk", 4, 16}, {"Sidewalk", -1, 0},
                          {"", -1, 0}};
    for (const Case& c : cases) {
        // Marking the log length first limits the search below to lines written by this case. A
        // known name must log nothing, or the comparison fails as well.
        size_t from = Log::lines().size();
        EXPECT_EQ(NavMesh::GetAreaFromName(c.name), c.area) << c.name;
        EXPECT_EQ(NavMesh::GetAreaMask(c.name), c.mask) << c.name;
        EXPECT_EQ(Log::contains("no navigation area is named", from), c.area < 0) << c.name;
    }
}

TEST_F(NavMeshQueryTest, SamplingHonoursTheRadiusAsADistanceAndTheMask) {
    const int side = 1 << kSideWalk, road = 1 << kRoad;
    // distance and area count only where found is true. From z = -2 the walkable part begins near
    // z = 0.75, hence 2.75 m; from y = 3 down to the kerb at 0.15 it is 2.85 m. The road runs from
    // z = 3 to 13, so from z = 8 both sidewalks are 5 m away.
    struct Case { Vector3 from; float radius; int mask; bool found; float distance; int area; };
    // The south sidewalk's walkable part starts an agent radius (rounded up to whole cells) in from z = 0.
    // Points sit at x = 5, away from the tile border at x = 0.
    const Case cases[] = {
        {{5, kCurb, 1.5f}, 0.5f, side, true, 0.0f, kSideWalk},      // on it
        {{5, kCurb, -2.0f}, 2.5f, side, false, 0, 0},               // 2.75 m off: too far
        {{5, kCurb, -2.0f}, 3.0f, side, true, 2.75f, kSideWalk},
        {{5, 3.0f, 1.5f}, 2.5f, side, false, 0, 0},                 // straight above, out of reach
        {{5, 3.0f, 1.5f}, 3.0f, side, true, 2.85f, kSideWalk},
        {{5, 0, 8}, 1.0f, road, true, 0.0f, kRoad},                 // mid-road
        {{5, 0, 8}, 4.0f, side, false, 0, 0},                       // sidewalks are 5 m away
        {{5, 0, 8}, 6.0f, side, true, 5.0f, kSideWalk},
        {{5, 0, 8}, 6.0f, side | road, true, 0.0f, kRoad},
        {{55, kCurb, 55}, 1.0f, NavMesh::AllAreas, true, 0.0f, kSideWalk},   // the island has a mesh of its own
        {{5, 0, 8}, 100.0f, 1 << 7, false, 0, 0},                   // an area nothing has
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        bool found = NavMesh::SamplePosition(c.from, hit, c.radius, c.mask);
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z << " r " << c.radius);
        // A wrong answer ends the test here, because the checks below read a hit that would not
        // fit the case.
        ASSERT_EQ(found, c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!found) continue;
        EXPECT_NEAR(hit.distance, c.distance, 0.15f);
        // The distance is measured in all three dimensions, from the asked point to the point
        // found, so height counts against the radius too.
        EXPECT_NEAR(Vector3::Distance(hit.position, c.from), hit.distance, 1e-4f);
        EXPECT_LE(hit.distance, c.radius);
        // The hit carries the bit of the one area it lies on, not the mask asked for: a query with
        // side | road in mid-road gives just the road's bit, 8.
        EXPECT_EQ(hit.mask, 1 << c.area);
        // The surface stays on the geometry's height, not a voxel above it.
        EXPECT_NEAR(hit.position.y, c.area == kSideWalk ? kCurb : 0.0f, 0.03f);
    }
}

TEST_F(NavMeshQueryTest, NegativeOrNanRadiusFindsNothing) {
    NavMeshHit hit;
    // The point lies on the sidewalk, so only the radius can make these fail. NaN needs its own
    // case because a comparison such as radius < 0 is false for it.
    EXPECT_FALSE(NavMesh::SamplePosition({0, kCurb, 1.5f}, hit, -1.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, kCurb, 1.5f}, hit, std::nanf(""), NavMesh::AllAreas));
}

TEST_F(NavMeshQueryTest, TheTriangulationCoversBothSurfacesWithTheirAreas) {
    NavMeshTriangulation tri = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(tri.indices.empty());
    // Areas are stored per triangle and indices per corner, hence three to one.
    EXPECT_EQ(tri.indices.size(), tri.areas.size() * 3);
    bool road = false, side = false;
    for (int a : tri.areas) {
        road |= a == kRoad;
        side |= a == kSideWalk;
    }
    EXPECT_TRUE(road && side);
    Vector3 lo, hi;
    ASSERT_TRUE(NavMesh::CalculateBounds(lo, hi));
    // The low corner comes from the street (-30 and 0, moved in by about 0.5) and the high corner
    // from the island (60, moved in likewise). One box therefore spans both meshes and the empty
    // ground between them.
    EXPECT_NEAR(lo.x, -29.5f, 0.3f);
    EXPECT_NEAR(lo.z, 0.5f, 0.3f);
    EXPECT_NEAR(hi.x, 59.5f, 0.3f);
    EXPECT_NEAR(hi.z, 59.5f, 0.3f);
}

TEST_F(NavMeshQueryTest, TilesComeAndGoWithTheirSurfaces) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({55, kCurb, 55}, hit, 1, NavMesh::AllAreas));
    GameObject* island_obj = GameObject::Find("Island");
    // Switching the object off must take its mesh away by the next query, without a frame, and
    // leave the street alone. Switching it on brings the mesh back just as directly.
    island_obj->SetActive(false);
    EXPECT_FALSE(NavMesh::SamplePosition({55, kCurb, 55}, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, kCurb, 1.5f}, hit, 1, NavMesh::AllAreas));
    island_obj->SetActive(true);
    EXPECT_TRUE(NavMesh::SamplePosition({55, kCurb, 55}, hit, 1, NavMesh::AllAreas));
    Destroy(island_obj);
    // Unlike SetActive, Destroy is given one frame before its effect is checked.
    frames(1);
    EXPECT_FALSE(NavMesh::SamplePosition({55, kCurb, 55}, hit, 1, NavMesh::AllAreas));
}

TEST_F(NavMeshQueryTest, TheStreetIsOneMeshAcrossTheTileBorder) {
    // x = 0 is a tile border: a path from one end to the other crosses it.
    NavMeshHit a, b;
    // Both points lie 1 cm from the border and search only 10 cm. Were the mesh drawn in by the
    // agent radius at a tile border, as it is at an outer edge, both would miss.
    ASSERT_TRUE(NavMesh::SamplePosition({-0.01f, kCurb, 1.5f}, a, 0.1f, NavMesh::AllAreas));
    ASSERT_TRUE(NavMesh::SamplePosition({0.01f, kCurb, 1.5f}, b, 0.1f, NavMesh::AllAreas));
    EXPECT_GT(NavWorld::get().tile_count(), 1);
}

TEST_F(NavMeshQueryTest, BuiltTilesAreReadBackFromTheDiskCache) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("citygame-navcache-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    NavWorld& nav = NavWorld::get();
    NavMesh::SetCacheDirectory(dir);
    // Tiles kept in memory would spare the build, so they are dropped after the folder is set and
    // before the rebuild. With the folder new as well, nothing can come from a cache.
    nav.cache().clear_memory();
    nav.set_settings(nav.settings());   // build everything again
    nav.update();
    int built = nav.last_build().tiles;
    ASSERT_GT(built, 0);
    EXPECT_EQ(nav.last_build().fromCache, 0);
    EXPECT_FALSE(std::filesystem::is_empty(dir));

    // A damaged file is built again.
    std::filesystem::directory_iterator first(dir);
    { std::ofstream(first->path(), std::ios::binary | std::ios::trunc) << "junk"; }
    // Memory is emptied again so that tiles can only come from disk. One file now holds junk, so
    // its tile is built and the others are read: fromCache is one less than the total, while tiles
    // counts both kinds.
    nav.cache().clear_memory();
    nav.set_settings(nav.settings());
    nav.update();
    EXPECT_EQ(nav.last_build().tiles, built);
    EXPECT_EQ(nav.last_build().fromCache, built - 1);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({55, kCurb, 55}, hit, 1, NavMesh::AllAreas));
    // The cache lets go of the folder before it is deleted, so later tests do not go on using it.
    NavMesh::SetCacheDirectory({});
    std::filesystem::remove_all(dir);
}

} // namespace
