// Around the cities: ground margins, beaches, the ocean, the bridge, the hills at the world's edge, the player's
// spawn and the zone bounds; then the walkable surfaces for navigation.
#include "content/world/WorldGenerator.h"

#include <algorithm>
#include <cmath>

#include "content/world/WorldLayers.h"
#include "content/world/WorldPalette.h"
#include "engine/math/Mathf.h"

namespace world {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kPromenade = 12.0f;      // ground between the outer sidewalk and the top of the beach
constexpr float kBeachWidth = 60.0f;
constexpr float kOceanWidth = 160.0f;    // flat floor between the two beaches
constexpr float kWorldMargin = 60.0f;    // from the outer sidewalks to the edge of the playable world
constexpr float kUnderHills = 40.0f;     // ground and sea floor run on this far under the hills
constexpr float kHillBand = 160.0f;
constexpr float kHillRise = 80.0f;       // from the hills' foot to their crest
// Together with a foot below the sea floor, this lets the slope rise out of the ground instead of
// starting with a visible edge.
constexpr float kHillFootInset = 20.0f;  // hills start this far inside the world's edge, below the sea floor
constexpr float kHillChunk = 160.0f;
constexpr float kHillCell = 10.0f;

// A negative `by` shrinks the rectangle, which build_hills uses.
Rect grow(Rect r, float by) { return {r.xmin - by, r.xmax + by, r.zmin - by, r.zmax + by}; }

// Flat at both ends, so a slope built on it starts and ends without a crease: 0.25 gives 0.156 and
// 0.5 gives 0.5. Values outside 0 to 1 are clamped.
float smoothstep(float t) {
    t = engine::Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}

} // namespace

// Runs the whole generation in a fixed order. The cities come first because everything after them
// is measured from their grids; the shore positions must be set before the bridge asks for seabed
// heights; navigation comes last so that it sees every box. The result is moved out at the end, so
// the generator no longer holds it.
CityLayout WorldGenerator::generate() {
    register_layer_names();

    // Measured outward from x = 0: half the ocean floor (80), the beach (60), the promenade (12),
    // then the sidewalk and half the road up to the road's centre line. The two cities use it with
    // opposite signs, which centres the ocean between them.
    const float oceanRoadX = kPromenade + kBeachWidth + kOceanWidth * 0.5f + CityLayout::kRoadHalfWidth +
                             CityLayout::kSidewalkWidth;
    build_city({.name = "Big City", .cols = 6, .rows = 6, .oceanRoadX = -oceanRoadX, .oceanSide = 1, .bridgeRow = 3,
                .minBlock = 50, .maxBlock = 66, .minHeight = 12, .maxHeight = 54, .towerChance = 0.1f,
                .towerHeight = 110, .parks = 3, .nearScene = WorldScene::BigCity1, .farScene = WorldScene::BigCity2});
    build_city({.name = "Small City", .cols = 4, .rows = 4, .oceanRoadX = oceanRoadX, .oceanSide = -1, .bridgeRow = 2,
                .minBlock = 48, .maxBlock = 60, .minHeight = 6, .maxHeight = 27, .towerChance = 0, .towerHeight = 0,
                .parks = 2, .nearScene = WorldScene::SmallCity1, .farScene = WorldScene::SmallCity2});

    // The steps below rely on the big city being index 0 and the small one index 1, so the order
    // of the two calls above matters.
    const City& bc = out_.cities_[0];
    const City& sc = out_.cities_[1];
    // The cities can differ in depth, so z takes the wider extent of the two.
    out_.world_ = {bc.grid.xmin - kWorldMargin, sc.grid.xmax + kWorldMargin,
                   std::min(bc.grid.zmin, sc.grid.zmin) - kWorldMargin, std::max(bc.grid.zmax, sc.grid.zmax) + kWorldMargin};
    // seabedHeight reads these three values, and the margins, ocean and bridge all meet at the two
    // shore lines.
    out_.bigShoreX_ = bc.grid.xmax + kPromenade;
    out_.smallShoreX_ = sc.grid.xmin - kPromenade;
    out_.beachWidth_ = kBeachWidth;

    build_margins(bc, out_.bigShoreX_);
    build_margins(sc, out_.smallShoreX_);
    build_ocean();
    build_bridge();
    build_hills();
    place_spawn_and_bounds();
    collect_nav();
    return std::move(out_);
}

// Surrounds one city with ground boxes that do not overlap. The strips on the far side and the
// ocean side run the full depth and so take the corners; the strips beyond the other two edges are
// only as wide as the grid.
void WorldGenerator::build_margins(const City& city, float shoreX) {
    const Rect& g = city.grid;
    Rect e = grow(out_.world_, kUnderHills);
    // The strip toward the ocean is cut in two, leaving a gap as wide as the bridge with its
    // sidewalks; build_bridge fills it.
    float bridgeHalf = CityLayout::kRoadHalfWidth + CityLayout::kSidewalkWidth;
    auto ground = [&](WorldScene s, Rect r) { add_box(s, "Ground", "Ground", r, -1.0f, 0.0f, kGroundLayer, palette::kGround); };
    if (city.oceanSide > 0) {
        ground(city.farScene, {e.xmin, g.xmin, e.zmin, e.zmax});
        ground(city.nearScene, {g.xmax, shoreX, e.zmin, -bridgeHalf});
        ground(city.nearScene, {g.xmax, shoreX, bridgeHalf, e.zmax});
    } else {
        ground(city.farScene, {g.xmax, e.xmax, e.zmin, e.zmax});
        ground(city.nearScene, {shoreX, g.xmin, e.zmin, -bridgeHalf});
        ground(city.nearScene, {shoreX, g.xmin, bridgeHalf, e.zmax});
    }
    // Split at splitX so that each half belongs to the scene of the city half it borders. The
    // middle of each half is used to look that scene up, well away from the dividing line.
    for (auto [z0, z1] : {std::pair{g.zmax, e.zmax}, std::pair{e.zmin, g.zmin}}) {
        ground(scene_at(city, (g.xmin + city.splitX) * 0.5f), {g.xmin, city.splitX, z0, z1});
        ground(scene_at(city, (city.splitX + g.xmax) * 0.5f), {city.splitX, g.xmax, z0, z1});
    }
}

// Follows the tops of the beach slabs and the ocean floor, and is 0 on land. With a beach 60 wide,
// 30 from the shore gives half of kOceanFloor; at 90 the product would be one and a half times as
// deep, and max holds it at the floor.
float CityLayout::seabedHeight(float x) const {
    if (x <= bigShoreX_ || x >= smallShoreX_) return 0.0f;
    float fromShore = std::min(x - bigShoreX_, smallShoreX_ - x);
    return std::max(kOceanFloor, kOceanFloor * fromShore / beachWidth_);
}

void WorldGenerator::build_ocean() {
    Rect e = grow(out_.world_, kUnderHills);
    float x0 = out_.bigShoreX_, x1 = out_.smallShoreX_;
    // Angle and length come from the same run and drop that seabedHeight uses, so the slabs and
    // that function agree.
    float slope = std::atan2(-CityLayout::kOceanFloor, kBeachWidth);
    float length = std::hypot(kBeachWidth, CityLayout::kOceanFloor);
    const float thickness = 1.0f;
    // Each beach is one tilted slab whose top runs from the shore (y = 0) down to the sea floor.
    for (int side : {1, -1}) {
        float top = side > 0 ? x0 : x1;
        // Unit vector down the slope toward the sea: +x from the big city's shore, -x from the
        // small one's.
        Vector3 down{float(side) * std::cos(slope), -std::sin(slope), 0};
        Quaternion tilt = Quaternion::FromToRotation(Vector3::right() * float(side), down);
        Vector3 normal = tilt * Vector3::up();
        // The rectangle and heights are placeholders; centre, size and rotation are set below,
        // since a box given by extents cannot be tilted.
        BoxPiece& beach = add_box(WorldScene::Base, "Beach", "Ocean", {0, 0, e.zmin, e.zmax}, 0, 0, kGroundLayer, palette::kSand);
        // From the shore line, go half the length down the slope and half the thickness into the
        // slab. That puts the top face, not the middle of the slab, through y = 0 at the shore.
        beach.center = Vector3{top, 0, 0} + down * (length * 0.5f) - normal * (thickness * 0.5f);
        beach.center.z = (e.zmin + e.zmax) * 0.5f;
        beach.size = {length, thickness, e.depth()};
        beach.rotation = tilt;
    }
    // Reaches 1 under the foot of each beach, so no gap opens where the slope meets the flat.
    add_box(WorldScene::Base, "Ocean Floor", "Ocean", {x0 + kBeachWidth - 1, x1 - kBeachWidth + 1, e.zmin, e.zmax},
            CityLayout::kOceanFloor - 1, CityLayout::kOceanFloor, kGroundLayer, palette::kSeabed);

    MeshPiece water;
    water.name = "Water";
    water.group = "Ocean";
    water.position = {(x0 + x1) * 0.5f, CityLayout::kWaterLevel, (e.zmin + e.zmax) * 0.5f};
    auto mesh = std::make_shared<engine::MeshData>(engine::MeshData::plane(x1 - x0, e.depth()));
    water.mesh = mesh;
    water.layer = kWaterLayer;
    water.color = palette::kWater;
    // Water is only drawn; the solid surface stays the beach and floor beneath it.
    water.collider = false;
    out_.pieces_[size_t(WorldScene::Base)].meshes.push_back(std::move(water));
}

void WorldGenerator::build_bridge() {
    const City& bc = out_.cities_[0];
    const City& sc = out_.cities_[1];
    // Joins the big city's last road column to the small city's first, on the row at z = 0. The
    // search compares exactly, so both cities must have a road at precisely 0; otherwise the index
    // would be one past the last row.
    int from = bc.junctionAt(int(bc.roadX.size()) - 1, int(std::find(bc.roadZ.begin(), bc.roadZ.end(), 0.0f) - bc.roadZ.begin()));
    int to = sc.junctionAt(0, int(std::find(sc.roadZ.begin(), sc.roadZ.end(), 0.0f) - sc.roadZ.begin()));
    int seg = out_.roads_.addSegment(from, to, WorldScene::Base);

    const float road = CityLayout::kRoadHalfWidth, walk = CityLayout::kSidewalkWidth;
    // The deck starts at the curb of the road along the ocean, so it crosses that road's sidewalk
    // and the gap in the margin. The bridge's own sidewalks start further out, at the edge of the
    // grid.
    float curb0 = bc.roadX.back() + road, curb1 = sc.roadX.front() - road;
    const float deckBottom = -1.0f;
    add_box(WorldScene::Base, "Road", "Bridge", {curb0, curb1, -road, road}, deckBottom, 0, kRoadLayer, palette::kRoad);
    for (float side : {1.0f, -1.0f}) {
        // Lower z edge of the strip; on the negative side that is its outer edge, so the width is
        // always added toward +z.
        float z0 = side > 0 ? road : -road - walk;
        add_box(WorldScene::Base, "SideWalk", "Bridge", {bc.grid.xmax, sc.grid.xmin, z0, z0 + walk}, deckBottom + 0.15f,
                CityLayout::kSidewalkHeight, kSideWalkLayer, palette::kSidewalk);
        // The railing takes the outer 0.25 of the sidewalk and, unlike the deck, runs only from
        // shore to shore.
        float zr = side > 0 ? road + walk - 0.25f : -road - walk;
        add_box(WorldScene::Base, "Railing", "Bridge", {out_.bigShoreX_, out_.smallShoreX_, zr, zr + 0.25f},
                CityLayout::kSidewalkHeight, CityLayout::kSidewalkHeight + 1.1f, 0, palette::kBridge);
    }
    // Pillars stand at the road's nodes, so their spacing follows addSegment and is at most
    // kMaxNodeSpacing. Nodes on land or within 5 of a shore get none.
    for (const Vector3& n : out_.roads_.segment(seg).nodes) {
        if (n.x <= out_.bigShoreX_ + 5 || n.x >= out_.smallShoreX_ - 5) continue;
        float floor = out_.seabedHeight(n.x);
        // Sunk 0.5 into the seabed, so that the foot is not left hanging where the beach slopes
        // away under it.
        add_box(WorldScene::Base, "Pillar", "Bridge", {n.x - 1.0f, n.x + 1.0f, -road, road}, floor - 0.5f, deckBottom, 0,
                palette::kBridge);
    }
}

void WorldGenerator::build_hills() {
    Rect inner = grow(out_.world_, -kHillFootInset);
    Rect outer = grow(inner, kHillBand);
    // Height at a world position. It depends on nothing but x and z, so chunks that sample the
    // same point get the same height and meet without a step.
    auto height = [&](float x, float z) {
        float dx = std::max({inner.xmin - x, x - inner.xmax, 0.0f});
        float dz = std::max({inner.zmin - z, z - inner.zmax, 0.0f});
        // The larger of the two distances counts, so the foot follows the world's rectangle with
        // square corners. 40 out is half way up and 80 or more is full height.
        float s = smoothstep(std::max(dx, dz) / kHillRise);
        // Broad noise sets the crest, 30 to 80 for noise between 0 and 1; finer noise adds up to 3
        // either way. Both are scaled by s, so the foot stays level at 2 below the sea floor.
        float crest = 30.0f + 50.0f * engine::Mathf::PerlinNoise(x * 0.006f + 11.3f, z * 0.006f + 5.7f);
        float rough = 6.0f * (engine::Mathf::PerlinNoise(x * 0.03f, z * 0.03f) - 0.5f);
        float foot = CityLayout::kOceanFloor - 2.0f;
        return foot + (crest - foot) * s + rough * s;
    };
    // Four bands around the world, cut into chunks of at most kHillChunk on a side.
    const Rect bands[] = {{outer.xmin, outer.xmax, inner.zmax, outer.zmax},
                          {outer.xmin, outer.xmax, outer.zmin, inner.zmin},
                          {outer.xmin, inner.xmin, inner.zmin, inner.zmax},
                          {inner.xmax, outer.xmax, inner.zmin, inner.zmax}};
    // The first two bands span the full outer width and own the corners; the other two fit between
    // them, so no ground is covered twice.
    for (const Rect& band : bands) {
        int cx = std::max(1, int(std::ceil(band.width() / kHillChunk)));
        int cz = std::max(1, int(std::ceil(band.depth() / kHillChunk)));
        for (int i = 0; i < cx; ++i)
            for (int j = 0; j < cz; ++j) {
                // A chunk's upper edge is computed by the same expression as the next one's lower
                // edge, so the two are equal with no rounding gap.
                Rect r{band.xmin + band.width() * float(i) / float(cx), band.xmin + band.width() * float(i + 1) / float(cx),
                       band.zmin + band.depth() * float(j) / float(cz), band.zmin + band.depth() * float(j + 1) / float(cz)};
                int nx = std::max(1, int(std::ceil(r.width() / kHillCell)));
                int nz = std::max(1, int(std::ceil(r.depth() / kHillCell)));
                // Vertices are stored relative to the chunk's middle in x and z, but y stays a
                // world height because the origin is at 0.
                Vector3 origin{(r.xmin + r.xmax) * 0.5f, 0, (r.zmin + r.zmax) * 0.5f};
                auto mesh = std::make_shared<engine::MeshData>();
                float ex = r.width() / float(nx), ez = r.depth() / float(nz);
                for (int a = 0; a <= nx; ++a)
                    for (int b = 0; b <= nz; ++b) {
                        float x = r.xmin + ex * float(a), z = r.zmin + ez * float(b);
                        float y = height(x, z);
                        // Normal from the slope of the height field.
                        float gx = (height(x + 1, z) - height(x - 1, z)) * 0.5f;
                        float gz = (height(x, z + 1) - height(x, z - 1)) * 0.5f;
                        // The slope is sampled 1 to either side, even past the chunk's border, so
                        // neighbouring chunks get matching normals and the lighting shows no seam.
                        glm::vec3 nrm = glm::normalize(glm::vec3(-gx, 1.0f, -gz));
                        mesh->positions.push_back({x - origin.x, y, z - origin.z});
                        mesh->normals.push_back(nrm);
                    }
                // Vertices were pushed b first, in runs of nz + 1: with nz = 16, at(2, 3) is 2 *
                // 17 + 3 = 37.
                auto at = [&](int a, int b) { return std::uint32_t(a * (nz + 1) + b); };
                for (int a = 0; a < nx; ++a)
                    for (int b = 0; b < nz; ++b) {
                        // Wound so cross(b - a, c - a) points up.
                        mesh->indices.insert(mesh->indices.end(), {at(a, b), at(a, b + 1), at(a + 1, b + 1)});
                        // The cell's second triangle, sharing the diagonal from (a, b) to (a + 1,
                        // b + 1).
                        mesh->indices.insert(mesh->indices.end(), {at(a, b), at(a + 1, b + 1), at(a + 1, b)});
                    }
                MeshPiece hill;
                hill.name = "Hill";
                hill.group = "Hills";
                hill.position = origin;
                hill.mesh = mesh;
                hill.layer = kGroundLayer;
                hill.tag = "Terrain";
                hill.color = palette::kHill;
                out_.pieces_[size_t(WorldScene::Mountain)].meshes.push_back(std::move(hill));
            }
    }
}

void WorldGenerator::place_spawn_and_bounds() {
    // The player starts on the sidewalk of the big city's street that leads onto the bridge.
    const City& bc = out_.cities_[0];
    // Row of the road at z = 0, the one build_bridge continues across the ocean.
    int row = int(std::find(bc.roadZ.begin(), bc.roadZ.end(), 0.0f) - bc.roadZ.begin());
    int col = int(bc.roadX.size()) - 3;
    const SidewalkPoint* best = nullptr;
    for (const SidewalkPoint& p : out_.sidewalkPoints_) {
        const CityBlock& b = out_.blocks_[size_t(p.block)];
        // Keeps only points in the chosen block whose curb lies toward -z. Among them the one
        // nearest the middle of the block in x wins, and a tie keeps the earlier point.
        if (b.city != 0 || b.col != col || b.row != row || p.toCurb.z > -0.5f) continue;
        if (!best || std::abs(p.position.x - (b.curb.xmin + b.curb.xmax) * 0.5f) <
                         std::abs(best->position.x - (b.curb.xmin + b.curb.xmax) * 0.5f))
            best = &p;
    }
    // At least one sidewalk point has to pass the filter above, because best is dereferenced here.
    // The player faces +x, toward the bridge.
    out_.spawn_ = {best->position, Quaternion::LookRotation(Vector3::right())};
    float x = best->position.x, z = best->position.z;
    // A 3 by 3 patch in the base scene, level with the sidewalk. It is on the ground layer, so
    // collect_nav does not add it on top of the city's sidewalk.
    BoxPiece& patch = add_box(WorldScene::Base, "Spawn Ground", "Ground", {x - 1.5f, x + 1.5f, z - 1.5f, z + 1.5f}, -0.35f,
                              CityLayout::kSidewalkHeight, kGroundLayer, palette::kSidewalk);
    patch.visible = false;  // the city's own sidewalk is drawn there once it loads

    // Each bound sits on its city's shore at z = 0 and faces out over the water toward the other
    // city.
    out_.bigCityBound_ = {{out_.bigShoreX_, 0, 0}, Quaternion::LookRotation(Vector3::right())};
    out_.smallCityBound_ = {{out_.smallShoreX_, 0, 0}, Quaternion::LookRotation(Vector3::left())};
}

// Turns the top face of each road and sidewalk box into two triangles in the lists of its own
// scene. Rotation is not taken into account, so boxes on these two layers must stay axis-aligned;
// the tilted beaches are on the ground layer and are skipped.
void WorldGenerator::collect_nav() {
    for (ScenePieces& scene : out_.pieces_) {
        for (const BoxPiece& b : scene.boxes) {
            TriangleList* list = b.layer == kSideWalkLayer ? &scene.nav.sidewalk
                                 : b.layer == kRoadLayer   ? &scene.nav.road
                                                           : nullptr;
            if (!list) continue;
            float y = b.center.y + b.size.y * 0.5f;
            float x0 = b.center.x - b.size.x * 0.5f, x1 = b.center.x + b.size.x * 0.5f;
            float z0 = b.center.z - b.size.z * 0.5f, z1 = b.center.z + b.size.z * 0.5f;
            // Taken before the insert, so the indices point at this box's own four corners; boxes
            // share no vertices.
            auto base = std::uint32_t(list->vertices.size());
            list->vertices.insert(list->vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
            // Wound to face up, the same way round as the hills.
            list->indices.insert(list->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

} // namespace world
