// The generated world as data: street graph rules, blocks, sidewalk points, nav surfaces, ocean and zone bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/world/CityLayout.h"
#include "content/world/WorldGenerator.h"
#include "content/world/WorldLayers.h"

using namespace world;
using engine::Vector3;

namespace {

// Checks a generated world by measuring it: the helpers find the boxes under a point, the side of
// a city's bound a point is on and its distance from a line, and the tests use them to hold roads,
// sidewalks, sea and bounds against each other. Most tests only read layout(); the last one
// generates a second world and compares the two. The ground plane is x and z, with y up. This box
// test ignores both height and rotation, and its small margin keeps points exactly on an edge
// inside.
bool over_box(const BoxPiece& b, Vector3 p) {
    return std::abs(p.x - b.center.x) <= b.size.x * 0.5f + 1e-3f && std::abs(p.z - b.center.z) <= b.size.z * 0.5f + 1e-3f;
}

// Holds for boxes that are not tilted; the beach test works along the slab's own axes instead.
float top(const BoxPiece& b) { return b.center.y + b.size.y * 0.5f; }

// The boxes of `layer` in any scene that lie under the point.
std::vector<const BoxPiece*> boxes_under(Vector3 p, int layer) {
    // The pointers lead into the boxes owned by layout(), in scene order and then box order.
    // Height is not compared, so a box above the point is returned too, and callers check the top
    // themselves.
    std::vector<const BoxPiece*> out;
    for (int s = 0; s < int(WorldScene::Count); ++s)
        for (const BoxPiece& b : layout().pieces(WorldScene(s)).boxes)
            if (b.layer == layer && b.collider && over_box(b, p)) out.push_back(&b);
    return out;
}

// The cosine between the bound's forward axis and the direction to the point: above 0 in front of
// the bound, below 0 behind it. At the bound's own position there is no direction to normalize, so
// the result is 0, which the tests count as the city's side.
float side_value(const Pose& bound, Vector3 p) {
    Vector3 d = p - bound.position;
    Vector3 dir = d.magnitude() < 1e-5f ? Vector3::zero() : d.normalized();
    return Vector3::Dot(bound.rotation * Vector3::forward(), dir);
}

// Measures to the endless line through a and b, not to the stretch between them, by taking away
// the part of v that runs along it. With a at the origin, b at x = 10 and p at (4, 0, 2.6), the
// part along is 4 and 2.6 remains. The points a and b must differ.
float distance_to_line(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 d = (b - a).normalized();
    Vector3 v = p - a;
    return (v - d * Vector3::Dot(v, d)).magnitude();
}

} // namespace

TEST(WorldLayout, CitiesAreGridsOfAtLeastTheirSizeWithLongBlockFaces) {
    const CityLayout& w = layout();
    ASSERT_EQ(w.cities().size(), 2u);
    struct Case { int city; size_t minBlocksEachWay; };
    for (Case c : {Case{0, 6}, Case{1, 4}}) {
        const City& city = w.cities()[size_t(c.city)];
        // Blocks lie between neighbouring roads, so 7 roads make 6 blocks.
        EXPECT_GE(city.roadX.size() - 1, c.minBlocksEachWay) << city.name;
        EXPECT_GE(city.roadZ.size() - 1, c.minBlocksEachWay) << city.name;
    }
    for (const CityBlock& b : w.blocks()) {
        EXPECT_GT(b.curb.width(), 30.0f);
        EXPECT_GT(b.curb.depth(), 30.0f);
    }
    // The cities lie on either side of the ocean, the big one toward -x.
    EXPECT_LT(w.bigCity().grid.xmax, w.bigCityBound().position.x);
    EXPECT_GT(w.smallCity().grid.xmin, w.smallCityBound().position.x);
}

TEST(WorldLayout, EveryLaneLeadsOnAndEveryLaneCanBeReachedFromEveryOther) {
    const RoadNetwork& net = layout().roads();
    std::vector<LaneRef> lanes = net.lanes();
    ASSERT_FALSE(lanes.empty());
    for (LaneRef l : lanes) EXPECT_FALSE(net.exits(l).empty()) << "dead end at segment " << l.segment;

    // Strongly connected: a walk along exits from the first lane reaches all, and so does the reversed graph.
    auto index = [](LaneRef l) { return size_t(l.segment * 2 + l.side); };
    // The forward pass shows that lane 0 reaches every lane, the reversed pass that every lane
    // reaches lane 0. Together they give a route between any two lanes by way of lane 0.
    for (bool reversed : {false, true}) {
        // One slot per lane, so the index must fill 0 to lanes.size() - 1 without gaps: segment 3,
        // side 1 is slot 7. This relies on every segment having both of its lanes in the list.
        std::vector<std::vector<size_t>> next(lanes.size());
        for (LaneRef l : lanes)
            for (LaneRef e : net.exits(l)) {
                if (reversed) next[index(e)].push_back(index(l));
                else next[index(l)].push_back(index(e));
            }
        std::vector<bool> seen(lanes.size(), false);
        std::vector<size_t> todo{0};
        seen[0] = true;
        while (!todo.empty()) {
            size_t i = todo.back();
            todo.pop_back();
            for (size_t j : next[i])
                if (!seen[j]) {
                    // Marked when pushed, not when popped, so a lane reached by several exits goes
                    // on the stack only once and the walk ends even on loops.
                    seen[j] = true;
                    todo.push_back(j);
                }
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), std::ptrdiff_t(lanes.size())) << "reversed " << reversed;
    }
}

TEST(WorldLayout, JunctionsHaveTheirSizeAndLanesEndAtTheirEdges) {
    const RoadNetwork& net = layout().roads();
    for (const Junction& j : net.junctions()) {
        EXPECT_GE(j.halfSize, 7.0f);
        EXPECT_LE(j.halfSize, 10.0f);
        EXPECT_GE(j.incoming.size(), 2u);
        EXPECT_EQ(j.incoming.size(), j.outgoing.size());
        // The address difference is the junction's index in the list, which works only while j is
        // a reference into that same contiguous list.
        for (LaneRef in : j.incoming) EXPECT_EQ(net.endJunction(in), &j - net.junctions().data());
    }
    for (const RoadSegment& s : net.segments()) {
        // Segments stop at the junction's edge instead of its centre: with a half size of 8, the
        // first node lies 8 from the centre.
        EXPECT_NEAR(Vector3::Distance(s.nodes.front(), net.junction(s.startJunction).center),
                    net.junction(s.startJunction).halfSize, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(s.nodes.back(), net.junction(s.endJunction).center),
                    net.junction(s.endJunction).halfSize, 1e-3f);
        EXPECT_GT(s.length(), 30.0f);
    }
}

TEST(WorldLayout, LaneEntriesNearALaneEndAreExactlyThoseOfItsJunction) {
    // A traffic graph build links a lane end to every lane entry between 3 m and 30 m of it: only the entries
    // of the lane's own junction may be in that range, and all of them (but its own reverse) must be.
    const RoadNetwork& net = layout().roads();
    std::vector<LaneRef> lanes = net.lanes();
    // Lane points change sides of the road with the driving hand, which alters these distances, so
    // both hands are checked.
    for (int hand : {0, 1})
        for (LaneRef l : lanes) {
            Vector3 end = net.lanePoint(l, net.nodeCount(l) - 1, hand);
            for (LaneRef e : lanes) {
                // The lane itself and its reverse, which would be a U-turn, are left out of the
                // rule.
                if (e == l || e == l.reversed()) continue;
                float d = Vector3::Distance(end, net.lanePoint(e, 0, hand));
                bool sameJunction = net.entryJunction(e) == net.endJunction(l);
                // The equality works both ways: an entry of another junction at 25 m fails, and so
                // does one of the same junction at 2 m or at exactly 30 m.
                EXPECT_EQ(d >= 3.0f && d < 30.0f, sameJunction) << "lane " << l.segment << "/" << l.side << " to "
                                                               << e.segment << "/" << e.side << " at " << d << " m";
            }
        }
}

TEST(WorldLayout, LanePointsAreSpacedAndOffsetFromTheCentreLineOnTheHandsSide) {
    const RoadNetwork& net = layout().roads();
    for (LaneRef l : net.lanes()) {
        const RoadSegment& s = net.segment(l.segment);
        for (int hand : {0, 1}) {
            std::vector<Vector3> pts = net.lanePoints(l, hand);
            ASSERT_GE(pts.size(), 2u);
            for (size_t k = 0; k + 1 < pts.size(); ++k) {
                float d = Vector3::Distance(pts[k], pts[k + 1]);
                EXPECT_GE(d, RoadNetwork::kMinNodeSpacing - 1e-3f);
                EXPECT_LE(d, RoadNetwork::kMaxNodeSpacing + 1e-3f);
            }
            // Measured against the line from the first to the last node, so this also requires the
            // segment to be straight.
            for (const Vector3& p : pts) EXPECT_NEAR(distance_to_line(p, s.nodes.front(), s.nodes.back()), 2.6f, 1e-3f);
            // Driving on the right puts the lane on the right of its direction of travel, on the left otherwise.
            Vector3 travel = net.laneDirection(l);
            // A quarter turn of the travel direction in the ground plane: travel along +z gives +x
            // as the right.
            Vector3 right{travel.z, 0, -travel.x};
            // Lanes with a nonzero side start at the segment's front node and those with side 0 at
            // its back node, so the offset is taken from the end where the lane begins.
            Vector3 off = pts[0] - (l.side != 0 ? s.nodes.front() : s.nodes.back());
            // The distance check above cannot tell left from right; the sign here does, positive
            // for hand 0 and negative for hand 1.
            EXPECT_NEAR(Vector3::Dot(off, right), hand == 0 ? 2.6f : -2.6f, 1e-3f);
        }
        // The lane runs from its entry junction to its end junction.
        EXPECT_LT(Vector3::Distance(net.lanePoint(l, 0), net.junction(net.entryJunction(l)).center),
                  Vector3::Distance(net.lanePoint(l, net.nodeCount(l) - 1), net.junction(net.entryJunction(l)).center));
    }
}

TEST(WorldLayout, LanePointsLieOnRoadSurfaces) {
    const RoadNetwork& net = layout().roads();
    for (LaneRef l : net.lanes())
        for (const Vector3& p : net.lanePoints(l)) {
            auto under = boxes_under(p, kRoadLayer);
            // Stops here when nothing lies below, as the next line reads the first box found.
            ASSERT_FALSE(under.empty()) << p.x << "," << p.z;
            EXPECT_FLOAT_EQ(top(*under[0]), 0.0f);
        }
}

TEST(WorldLayout, SidewalkPointsStandOnRaisedSidewalksFacingARoad) {
    const CityLayout& w = layout();
    ASSERT_GT(w.sidewalkPointsOf(0).size(), 100u);
    ASSERT_GT(w.sidewalkPointsOf(1).size(), 50u);
    std::set<int> blocksWithPoints;
    for (const SidewalkPoint& p : w.sidewalkPoints()) {
        auto walks = boxes_under(p.position, kSideWalkLayer);
        ASSERT_FALSE(walks.empty()) << p.position.x << "," << p.position.z;
        EXPECT_FLOAT_EQ(top(*walks[0]), CityLayout::kSidewalkHeight);
        EXPECT_FLOAT_EQ(p.position.y, CityLayout::kSidewalkHeight);
        EXPECT_NEAR(p.toCurb.magnitude(), 1.0f, 1e-5f);
        // Past the curb lies a road, and the walkway's own block is not in that direction.
        Vector3 kerbside = p.position + p.toCurb * (CityLayout::kSidewalkWidth * 0.5f + 1.0f);
        // With toCurb of length 1, the probe lies half a walkway plus 1 from the point: a walkway
        // 4 wide would put it 3 away, just past the curb if the point stands midway across.
        EXPECT_FALSE(boxes_under(kerbside, kRoadLayer).empty());
        EXPECT_TRUE(boxes_under(kerbside, kSideWalkLayer).empty());
        blocksWithPoints.insert(p.block);
    }
    // The set folds repeated block ids together, so equal sizes mean that no block is left without
    // a point.
    EXPECT_EQ(blocksWithPoints.size(), w.blocks().size());
}

TEST(WorldLayout, NavSurfacesKeepSidewalksAndRoadsApart) {
    NavGeometry nav = layout().nav();
    ASSERT_GT(nav.sidewalk.triangleCount(), 0u);
    ASSERT_GT(nav.road.triangleCount(), 0u);
    struct Case { const TriangleList* list; float y; };
    for (Case c : {Case{&nav.sidewalk, CityLayout::kSidewalkHeight}, Case{&nav.road, 0.0f}}) {
        // Every three indices form one triangle.
        for (size_t t = 0; t < c.list->indices.size(); t += 3) {
            Vector3 a = c.list->vertices[c.list->indices[t]], b = c.list->vertices[c.list->indices[t + 1]],
                    d = c.list->vertices[c.list->indices[t + 2]];
            EXPECT_FLOAT_EQ(a.y, c.y);
            // The winding decides the sign: with b - a along +z and d - a along +x, the cross
            // product points to +y. Swapping two corners would turn the surface face down.
            EXPECT_GT(Vector3::Cross(b - a, d - a).y, 0.0f);  // facing up
        }
    }
}

TEST(WorldLayout, OceanWaterBeachesAndSeaFloorSitAtTheirHeights) {
    const CityLayout& w = layout();
    const ScenePieces& base = w.pieces(WorldScene::Base);
    auto water = std::find_if(base.meshes.begin(), base.meshes.end(), [](const MeshPiece& m) { return m.name == "Water"; });
    // Must come before the piece is read, since a failed search returns the end iterator.
    ASSERT_NE(water, base.meshes.end());
    EXPECT_FLOAT_EQ(water->position.y, -5.0f);
    EXPECT_EQ(water->layer, kWaterLayer);
    EXPECT_FALSE(water->collider);

    // The two bounds stand at the shores, so their x positions serve as the start and end of the
    // sea floor's profile.
    float x0 = w.bigCityBound().position.x, x1 = w.smallCityBound().position.x;
    float mid = (x0 + x1) * 0.5f;
    EXPECT_FLOAT_EQ(w.seabedHeight(mid), CityLayout::kOceanFloor);
    EXPECT_FLOAT_EQ(w.seabedHeight(x0 - 1), 0.0f);
    // The beaches slope down steadily from each shore.
    for (float x : {x0 + 10, x0 + 30, x1 - 30, x1 - 10}) {
        // Strictly between ground level and the ocean floor at both 10 and 30 from a shore, so the
        // slope may not reach the bottom before 30.
        EXPECT_LT(w.seabedHeight(x), 0.0f);
        EXPECT_GT(w.seabedHeight(x), CityLayout::kOceanFloor);
    }
    // The tilted sand slabs' tops follow that profile.
    int beaches = 0;
    for (const BoxPiece& b : base.boxes) {
        if (b.name != "Beach") continue;
        ++beaches;
        // The slab is tilted, so its top is found along its own up and right axes, not the
        // world's.
        Vector3 n = b.rotation * Vector3::up();
        Vector3 along = b.rotation * Vector3::right();
        for (float t : {-0.4f, 0.0f, 0.4f}) {
            // From the centre, half the thickness up to the surface and then along the slope. For
            // a slab 50 long, t = 0.4 is 20 from the centre, 5 short of the end.
            Vector3 p = b.center + n * (b.size.y * 0.5f) + along * (b.size.x * t);
            EXPECT_NEAR(p.y, w.seabedHeight(p.x), 0.05f) << p.x;
        }
    }
    // Without this count the loop would pass even if no box had the name.
    EXPECT_EQ(beaches, 2);
}

TEST(WorldLayout, ZoneBoundsSeparateTheCitiesByTheOcean) {
    const CityLayout& w = layout();
    Pose big = w.bigCityBound(), small = w.smallCityBound();
    for (const Junction& j : w.roads().junctions()) {
        bool inBig = j.center.x < 0;
        // Junctions outside both grids are not tied to a city and are skipped.
        if (w.bigCity().grid.contains(j.center.x, j.center.z) || w.smallCity().grid.contains(j.center.x, j.center.z)) {
            // A value of 0 or less means inside that city. Every grid junction must be inside one
            // bound and outside the other, with x = 0 as the divide.
            EXPECT_EQ(side_value(big, j.center) <= 0, inBig);
            EXPECT_EQ(side_value(small, j.center) <= 0, !inBig);
        }
    }
    // Nowhere in the world is inside both cities, and every line across the world passes through ocean.
    Rect r = w.worldRect();
    for (float z = r.zmin; z <= r.zmax; z += 25) {
        // Starts afresh for each z, so every sampled line has to meet ocean by itself. Samples are
        // 2 apart in x and 25 in z.
        bool sawOcean = false;
        for (float x = r.xmin; x <= r.xmax; x += 2) {
            Vector3 p{x, 0, z};
            bool b = side_value(big, p) <= 0, s = side_value(small, p) <= 0;
            EXPECT_FALSE(b && s);
            // Ocean is not stored anywhere here; it is whatever lies in front of both bounds.
            if (!b && !s) sawOcean = true;
        }
        EXPECT_TRUE(sawOcean);
    }
    // The bridge's middle is ocean.
    Vector3 mid = (big.position + small.position) * 0.5f;
    EXPECT_GT(side_value(big, mid), 0.0f);
    EXPECT_GT(side_value(small, mid), 0.0f);
    // The player has to start within the big city's zone.
    EXPECT_LE(side_value(big, w.playerSpawn().position), 0.0f);
}

TEST(WorldLayout, BuildingsVaryParksAreGrassAndHillsAreTerrain) {
    const CityLayout& w = layout();
    std::set<int> heights;
    int grass = 0, hills = 0;
    for (int s = 0; s < int(WorldScene::Count); ++s) {
        for (const BoxPiece& b : w.pieces(WorldScene(s)).boxes) {
            if (b.layer == kBuildingLayer) {
                EXPECT_TRUE(b.occluder && b.collider);
                // Heights are cut to whole numbers before they are counted, so 12.2 and 12.9 are
                // one height; more than ten distinct ones are needed in the end.
                heights.insert(int(b.size.y));
            }
            if (b.tag == "grass") ++grass;
        }
        for (const MeshPiece& m : w.pieces(WorldScene(s)).meshes)
            if (m.tag == "Terrain") {
                // Terrain meshes may appear in the Mountain scene only, although all scenes are
                // searched.
                EXPECT_EQ(WorldScene(s), WorldScene::Mountain);
                EXPECT_TRUE(m.collider);
                ++hills;
            }
    }
    EXPECT_GT(heights.size(), 10u);
    EXPECT_GE(grass, 3);
    EXPECT_GT(hills, 8);
    // The layer constants must match the numbers registered under these names, or code that looks
    // a layer up by name would get a different one.
    EXPECT_EQ(engine::LayerMask::NameToLayer("SideWalk"), kSideWalkLayer);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Road"), kRoadLayer);
}

TEST(WorldLayout, GenerationIsTheSameEveryTime) {
    // A fresh generator, so that the comparison covers a full second run.
    CityLayout again = WorldGenerator().generate();
    for (int s = 0; s < int(WorldScene::Count); ++s) {
        const auto& a = layout().pieces(WorldScene(s)).boxes;
        const auto& b = again.pieces(WorldScene(s)).boxes;
        // Equal sizes are needed before b is indexed with a's range.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            // Boxes are compared by index, so a change in the order of generation fails as well,
            // even if the same boxes come out.
            EXPECT_EQ(a[i].center, b[i].center);
            EXPECT_EQ(a[i].size, b[i].size);
        }
    }
    EXPECT_EQ(again.playerSpawn().position, layout().playerSpawn().position);
}
