// The street grid of a city: junctions and roads, blocks with sidewalks, buildings and parks.
#include "content/world/WorldGenerator.h"

#include <algorithm>
#include <cmath>

#include "content/world/StreetDetail.h"
#include "content/world/WorldLayers.h"
#include "content/world/WorldPalette.h"

namespace world {

using engine::Color;
using engine::Vector3;

namespace {

constexpr float kRoadHalf = CityLayout::kRoadHalfWidth;
constexpr float kWalk = CityLayout::kSidewalkWidth;
constexpr float kCurbTop = CityLayout::kSidewalkHeight;
constexpr float kSlabBottom = -0.35f;  // raised slabs reach below the road so no gap shows
constexpr float kRoadBottom = -0.5f;
constexpr float kPointSpacing = 10.0f;
constexpr float kLampSpacing = 24.0f;
constexpr float kLampClearOfCorner = 9.0f;  // the signals stand at the corners
constexpr float kLampInset = 0.45f;         // from the curb's edge, clear of the walkers' line
// Beyond this a window is a pixel or two high at 720 lines: the blocks farther off show their plain walls.
constexpr float kDetailDistance = 260.0f;

// Width and depth both lose twice `by`, so the rectangle must be larger than that or its edges
// cross over.
Rect shrink(Rect r, float by) { return {r.xmin + by, r.xmax - by, r.zmin + by, r.zmax - by}; }

// A drawn-only mesh of the world, recentred on its middle so that it is culled by its own box.
MeshPiece detail_piece(std::string name, std::string group, engine::MeshData mesh, int layer) {
    const engine::Bounds b = mesh.bounds();
    // Only x and z are centred; y stays 0, so the piece's position lies on the ground plane
    // whatever the mesh's height.
    const Vector3 middle{b.center.x, 0, b.center.z};
    detail::recentre(mesh, middle);
    MeshPiece p;
    p.name = std::move(name);
    p.group = std::move(group);
    p.position = middle;
    p.mesh = std::make_shared<const engine::MeshData>(std::move(mesh));
    p.layer = layer;
    p.collider = false;
    return p;
}

// Adds lamps along the four curb edges of block `k` to the mesh `m`. A face is a line just inside
// the curb at sidewalk height, with `out` pointing to the street.
void add_lamps(engine::MeshData& m, const Rect& k) {
    struct Face { Vector3 a, b, out; };
    const Face faces[] = {
        {{k.xmin + kLampInset, kCurbTop, k.zmin}, {k.xmin + kLampInset, kCurbTop, k.zmax}, {-1, 0, 0}},
        {{k.xmax - kLampInset, kCurbTop, k.zmin}, {k.xmax - kLampInset, kCurbTop, k.zmax}, {1, 0, 0}},
        {{k.xmin, kCurbTop, k.zmin + kLampInset}, {k.xmax, kCurbTop, k.zmin + kLampInset}, {0, 0, -1}},
        {{k.xmin, kCurbTop, k.zmax - kLampInset}, {k.xmax, kCurbTop, k.zmax - kLampInset}, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        // The stretch left for lamps between the two corner clearances. A 60 m side leaves 42 m,
        // which gives int(1.75) + 1 = 2 lamps, at 9 m and 51 m. A side under 18 m gets none.
        const float run = Vector3::Distance(f.a, f.b) - 2 * kLampClearOfCorner;
        if (run < 0) continue;
        const int n = int(run / kLampSpacing) + 1;
        for (int i = 0; i < n; ++i) {
            // A single lamp stands in the middle; without this case the division would be 0 / 0.
            const float t = n == 1 ? 0.5f : float(i) / float(n - 1);
            const float along = kLampClearOfCorner + run * t;
            detail::add_street_lamp(m, Vector3::MoveTowards(f.a, f.b, along), f.out);
        }
    }
}

} // namespace

// Picks the scene by which half of the city x lies in. The split line itself counts as near on
// either ocean side, so the road running along it goes to the near scene.
WorldScene WorldGenerator::scene_at(const City& city, float x) const {
    bool near = city.oceanSide > 0 ? x >= city.splitX : x <= city.splitX;
    return near ? city.nearScene : city.farScene;
}

// Lays out one city from its recipe and appends it to the output. Street pitches, park slots and
// buildings draw from the same generator in turn, so adding, removing or reordering a draw changes
// what comes after it.
void WorldGenerator::build_city(const CityRecipe& recipe) {
    City city;
    city.name = recipe.name;
    city.big = recipe.cols * recipe.rows >= 36;
    city.oceanSide = recipe.oceanSide;
    city.nearScene = recipe.nearScene;
    city.farScene = recipe.farScene;

    // Street centre lines: block sizes vary, each block face stays well over 30 m.
    auto pitch = [&] { return std::round(rng_.range(recipe.minBlock, recipe.maxBlock)) + 2 * kRoadHalf; };
    city.roadX.push_back(recipe.oceanRoadX);
    for (int i = 0; i < recipe.cols; ++i) city.roadX.push_back(city.roadX.back() - float(recipe.oceanSide) * pitch());
    // The lines are laid from the ocean road inland, which runs toward -x when the ocean is at +x.
    // Sorting restores the increasing order that the block rectangles and junction indices rely
    // on.
    std::sort(city.roadX.begin(), city.roadX.end());
    city.roadZ.push_back(0.0f);
    // Lines put in front of z = 0 move that road to index bridgeRow: with bridgeRow 2, roadZ[2] is
    // 0. build_outer_sidewalks counts on a road at z = 0 when it leaves its gap.
    for (int i = 0; i < recipe.bridgeRow; ++i) city.roadZ.insert(city.roadZ.begin(), city.roadZ.front() - pitch());
    while (int(city.roadZ.size()) < recipe.rows + 1) city.roadZ.push_back(city.roadZ.back() + pitch());

    // The split is always a road line, so no block straddles it. With 5 columns it is roadX[2],
    // leaving two columns on the low side and three on the high side.
    city.splitX = city.roadX[size_t(recipe.cols / 2)];
    float out = kRoadHalf + kWalk;
    city.grid = {city.roadX.front() - out, city.roadX.back() + out, city.roadZ.front() - out, city.roadZ.back() + out};

    // The city is appended only at the end, so this is the index it will have; blocks and sidewalk
    // points store it before then.
    int cityIndex = int(out_.cities_.size());
    build_streets(city, cityIndex);

    std::vector<int> parkSlots;
    int nblocks = recipe.cols * recipe.rows;
    // Repeated slots are drawn again, so the recipe must not ask for more parks than there are
    // blocks, or the loop would not end.
    while (int(parkSlots.size()) < recipe.parks) {
        int slot = rng_.range(0, nblocks);
        if (std::find(parkSlots.begin(), parkSlots.end(), slot) == parkSlots.end()) parkSlots.push_back(slot);
    }
    for (int c = 0; c < recipe.cols; ++c)
        for (int r = 0; r < recipe.rows; ++r) {
            CityBlock b;
            b.city = cityIndex;
            b.col = c;
            b.row = r;
            b.curb = {city.roadX[size_t(c)] + kRoadHalf, city.roadX[size_t(c) + 1] - kRoadHalf,
                      city.roadZ[size_t(r)] + kRoadHalf, city.roadZ[size_t(r) + 1] - kRoadHalf};
            // Slots number the blocks column by column: with 4 rows, slot 9 is column 2, row 1.
            b.park = std::find(parkSlots.begin(), parkSlots.end(), c * recipe.rows + r) != parkSlots.end();
            b.scene = scene_at(city, (b.curb.xmin + b.curb.xmax) * 0.5f);
            build_block(recipe, city, b);
        }
    build_outer_sidewalks(city);
    // Has to come last, since the move empties `city` and the steps above still read its road
    // lines.
    out_.cities_.push_back(std::move(city));
}

// Builds junctions first, then the roads along x, then those along z. The segments look up
// junction ids through junctionAt, so the whole junction list must be filled before them.
void WorldGenerator::build_streets(City& city, int cityIndex) {
    (void)cityIndex;
    RoadNetwork& net = out_.roads_;
    // Lane markings are gathered into one mesh per scene, indexed by the scene's value, rather
    // than one piece per road.
    std::array<engine::MeshData, size_t(WorldScene::Count)> markings;
    size_t cols = city.roadX.size(), rows = city.roadZ.size();
    for (size_t c = 0; c < cols; ++c)
        for (size_t r = 0; r < rows; ++r) {
            float x = city.roadX[c], z = city.roadZ[r];
            WorldScene scene = scene_at(city, x);
            // Columns outside and rows inside give the order junctionAt expects: col *
            // roadZ.size() + row.
            city.junctions.push_back(net.addJunction({x, 0, z}, CityLayout::kJunctionHalfSize, scene));
            add_box(scene, "Junction", "Roads", {x - kRoadHalf, x + kRoadHalf, z - kRoadHalf, z + kRoadHalf},
                    kRoadBottom, 0, kRoadLayer, palette::kRoad);
        }
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c + 1 < cols; ++c) {
            float x0 = city.roadX[c], x1 = city.roadX[c + 1], z = city.roadZ[r];
            WorldScene scene = scene_at(city, (x0 + x1) * 0.5f);
            net.addSegment(city.junctionAt(int(c), int(r)), city.junctionAt(int(c + 1), int(r)), scene);
            // The box stops at the edges of the junction squares, so road and junction tops meet
            // at height 0 without overlapping.
            add_box(scene, "Road", "Roads", {x0 + kRoadHalf, x1 - kRoadHalf, z - kRoadHalf, z + kRoadHalf}, kRoadBottom,
                    0, kRoadLayer, palette::kRoad);
            detail::add_road_markings(markings[size_t(scene)], {x0 + kRoadHalf, 0, z}, {x1 - kRoadHalf, 0, z},
                                      kRoadHalf);
        }
    for (size_t c = 0; c < cols; ++c)
        for (size_t r = 0; r + 1 < rows; ++r) {
            float x = city.roadX[c], z0 = city.roadZ[r], z1 = city.roadZ[r + 1];
            // The whole road lies at one x, so that alone decides the scene; roads along x use
            // their midpoint instead.
            WorldScene scene = scene_at(city, x);
            net.addSegment(city.junctionAt(int(c), int(r)), city.junctionAt(int(c), int(r + 1)), scene);
            add_box(scene, "Road", "Roads", {x - kRoadHalf, x + kRoadHalf, z0 + kRoadHalf, z1 - kRoadHalf}, kRoadBottom,
                    0, kRoadLayer, palette::kRoad);
            detail::add_road_markings(markings[size_t(scene)], {x, 0, z0 + kRoadHalf}, {x, 0, z1 - kRoadHalf},
                                      kRoadHalf);
        }
    for (size_t s = 0; s < markings.size(); ++s)
        if (!markings[s].indices.empty())
            out_.pieces_[s].meshes.push_back(detail_piece("Road Markings", "Roads", std::move(markings[s]), kRoadLayer));
}

// Builds one block: a ring of four sidewalk slabs, the lot inside it as park or buildings, then
// the lamps. What is only drawn collects in a single mesh, so it is culled and dropped by distance
// as a unit.
void WorldGenerator::build_block(const CityRecipe& recipe, City& city, CityBlock b) {
    (void)city;
    const Rect& k = b.curb;
    WorldScene s = b.scene;
    add_box(s, "SideWalk", "SideWalks", {k.xmin, k.xmax, k.zmax - kWalk, k.zmax}, kSlabBottom, kCurbTop, kSideWalkLayer,
            palette::kSidewalk);
    add_box(s, "SideWalk", "SideWalks", {k.xmin, k.xmax, k.zmin, k.zmin + kWalk}, kSlabBottom, kCurbTop, kSideWalkLayer,
            palette::kSidewalk);
    // The side slabs are shortened by the walk's width at both ends, because the two slabs above
    // already cover the corners.
    add_box(s, "SideWalk", "SideWalks", {k.xmin, k.xmin + kWalk, k.zmin + kWalk, k.zmax - kWalk}, kSlabBottom, kCurbTop,
            kSideWalkLayer, palette::kSidewalk);
    add_box(s, "SideWalk", "SideWalks", {k.xmax - kWalk, k.xmax, k.zmin + kWalk, k.zmax - kWalk}, kSlabBottom, kCurbTop,
            kSideWalkLayer, palette::kSidewalk);

    Rect lot = shrink(k, kWalk);
    engine::MeshData detail;
    if (b.park) {
        add_box(s, "Park", "Parks", lot, kSlabBottom, kCurbTop, kGroundLayer, palette::kGrass).tag = "grass";
        build_park(lot, s, detail);
    } else {
        add_box(s, "Lot", "Lots", lot, kSlabBottom, kCurbTop, kGroundLayer, palette::kLot);
        build_buildings(recipe, lot, s, detail);
    }
    add_lamps(detail, k);
    MeshPiece& piece =
        out_.pieces_[size_t(s)].meshes.emplace_back(detail_piece("Street Detail", "Details", std::move(detail), kBuildingLayer));
    piece.drawDistance = kDetailDistance;
    // Read before the push, so it is the block's own index, which its sidewalk points keep.
    int index = int(out_.blocks_.size());
    out_.blocks_.push_back(b);
    build_sidewalk_points(b, index);
}

// Divides the lot into an even grid of parcels and puts at most one building on a parcel. The box
// gives the wall and collider; the facade goes into the block's detail mesh.
void WorldGenerator::build_buildings(const CityRecipe& recipe, const Rect& lot, WorldScene scene,
                                     engine::MeshData& detail) {
    // A lot 54 m wide gives 2 parcels of 27 m. From 20 m up, parcels are at least 20 and under 40
    // m wide; a narrower lot is one parcel.
    int nx = std::max(1, int(lot.width() / 20.0f));
    int nz = std::max(1, int(lot.depth() / 20.0f));
    float pw = lot.width() / float(nx), pd = lot.depth() / float(nz);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            if (rng_.chance(0.08f)) continue;  // a forecourt
            float setback = rng_.range(1.0f, 3.0f);
            Rect parcel{lot.xmin + pw * float(i), lot.xmin + pw * float(i + 1), lot.zmin + pd * float(j),
                        lot.zmin + pd * float(j + 1)};
            // The setback applies to all four sides of the parcel, so buildings on neighbouring
            // parcels never touch.
            Rect foot = shrink(parcel, setback);
            float h = rng_.chance(recipe.towerChance) ? rng_.range(recipe.towerHeight * 0.75f, recipe.towerHeight)
                                                    : rng_.range(recipe.minHeight, recipe.maxHeight);
            // Rounds to the nearest multiple of 3: 20 becomes 21, and 19 becomes 18.
            h = std::round(h / 3.0f) * 3.0f;  // whole storeys
            Color c = palette::kFacades[rng_.range(0, int(std::size(palette::kFacades)))];
            float shade = rng_.range(0.85f, 1.1f);
            // Shades above 1 brighten, so channels are capped: 0.95 * 1.1 = 1.045 becomes 1.
            c = {std::min(1.0f, c.r * shade), std::min(1.0f, c.g * shade), std::min(1.0f, c.b * shade), 1};
            add_box(scene, "Building", "Buildings", foot, kCurbTop, kCurbTop + h, kBuildingLayer, c).occluder = true;
            // Marks the sides on the lot's edge, which face the sidewalk. A lone parcel gets all
            // four, a corner parcel of a larger grid two, and the middle one of a 3 by 3 grid
            // none.
            unsigned street = (i == 0 ? detail::kWest : 0u) | (i == nx - 1 ? detail::kEast : 0u) |
                              (j == 0 ? detail::kSouth : 0u) | (j == nz - 1 ? detail::kNorth : 0u);
            // Seeded by the place, not the generator's draws, so the layout stays what it was without the detail.
            auto seed = std::uint32_t(std::lround(foot.xmin * 7.0f) * 73856093 ^ std::lround(foot.zmin * 7.0f) * 19349663);
            detail::add_facade(detail, foot, kCurbTop, h, c, street, seed);
        }
}

// Scatters trees at random, at least 4 m inside the lot's edge. Nothing keeps them apart from one
// another.
void WorldGenerator::build_park(const Rect& lot, WorldScene scene, engine::MeshData& detail) {
    Rect area = shrink(lot, 4.0f);
    int trees = rng_.range(4, 8);
    for (int i = 0; i < trees; ++i) {
        float x = rng_.range(area.xmin, area.xmax), z = rng_.range(area.zmin, area.zmax);
        float h = rng_.range(2.5f, 4.0f);
        // The trunk's collider; the tree is drawn with the block's detail.
        add_box(scene, "Tree", "Parks", {x - 0.25f, x + 0.25f, z - 0.25f, z + 0.25f}, kCurbTop, kCurbTop + h, 0,
                palette::kTrunk).visible = false;
        float r = rng_.range(1.3f, 2.0f);
        // The seed comes from the loop index, so it takes no draw from the generator; the unsigned
        // product simply wraps.
        detail::add_tree(detail, {x, kCurbTop, z}, h, r, std::uint32_t(i + 1) * 2654435761u);
    }
}

// Spreads points evenly along the middle of the four walkways, tagged with city, block and scene.
// The block index must be the one the block has in the output.
void WorldGenerator::build_sidewalk_points(const CityBlock& b, int blockIndex) {
    const Rect& k = b.curb;
    float mid = kWalk * 0.5f;
    // Each face: the walkway's centre line, clear of the corners.
    struct Face { Vector3 a, b, toCurb; };
    const Face faces[] = {
        {{k.xmin + kWalk, kCurbTop, k.zmax - mid}, {k.xmax - kWalk, kCurbTop, k.zmax - mid}, {0, 0, 1}},
        {{k.xmin + kWalk, kCurbTop, k.zmin + mid}, {k.xmax - kWalk, kCurbTop, k.zmin + mid}, {0, 0, -1}},
        {{k.xmin + mid, kCurbTop, k.zmin + kWalk}, {k.xmin + mid, kCurbTop, k.zmax - kWalk}, {-1, 0, 0}},
        {{k.xmax - mid, kCurbTop, k.zmin + kWalk}, {k.xmax - mid, kCurbTop, k.zmax - kWalk}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        // As many points as whole spacings fit, but never fewer than two: a 34 m face gets 3.
        int n = std::max(2, int(Vector3::Distance(f.a, f.b) / kPointSpacing));
        for (int i = 0; i < n; ++i) {
            SidewalkPoint p;
            // The half step centres a point in its share of the face: with 3 points they fall at
            // 1/6, 1/2 and 5/6, so none lands on an end.
            p.position = Vector3::Lerp(f.a, f.b, (float(i) + 0.5f) / float(n));
            p.toCurb = f.toCurb;
            p.city = b.city;
            p.block = blockIndex;
            p.scene = b.scene;
            out_.sidewalkPoints_.push_back(p);
        }
    }
}

// Lays the sidewalk around the outside of the grid. The strips along x run the full width and
// cover the corners; those along z fit between them, from zs to zn.
void WorldGenerator::build_outer_sidewalks(const City& city) {
    const Rect& g = city.grid;
    float zs = city.roadZ.front() - kRoadHalf, zn = city.roadZ.back() + kRoadHalf;
    // Along the outer side of the ring road; split where the halves meet and where the bridge road leaves.
    for (Rect strip : {Rect{g.xmin, city.splitX, zn, g.zmax}, Rect{city.splitX, g.xmax, zn, g.zmax},
                       Rect{g.xmin, city.splitX, g.zmin, zs}, Rect{city.splitX, g.xmax, g.zmin, zs}}) {
        // A strip ends at the split line, so its midpoint falls clearly in one half and picks that
        // half's scene.
        add_box(scene_at(city, (strip.xmin + strip.xmax) * 0.5f), "SideWalk", "SideWalks", strip, kSlabBottom, kCurbTop,
                kSideWalkLayer, palette::kSidewalk);
    }
    Rect west{g.xmin, g.xmin + kWalk, zs, zn}, east{g.xmax - kWalk, g.xmax, zs, zn};
    Rect& ocean = city.oceanSide > 0 ? east : west;
    Rect far = city.oceanSide > 0 ? west : east;
    add_box(city.farScene, "SideWalk", "SideWalks", far, kSlabBottom, kCurbTop, kSideWalkLayer, palette::kSidewalk);
    // The ocean side comes in two parts that leave z from -kRoadHalf to kRoadHalf open for the
    // bridge road.
    add_box(city.nearScene, "SideWalk", "SideWalks", {ocean.xmin, ocean.xmax, zs, -kRoadHalf}, kSlabBottom, kCurbTop,
            kSideWalkLayer, palette::kSidewalk);
    add_box(city.nearScene, "SideWalk", "SideWalks", {ocean.xmin, ocean.xmax, kRoadHalf, zn}, kSlabBottom, kCurbTop,
            kSideWalkLayer, palette::kSidewalk);
}

// Turns the extents into a centre and size and stores the box in its scene: a slab from -0.35 to
// 0.15 is centred at -0.1 and 0.5 high. Callers set tag, visible or occluder through the returned
// reference at once, since the next box added to the same scene may move the storage.
BoxPiece& WorldGenerator::add_box(WorldScene scene, std::string name, std::string group, Rect r, float ymin, float ymax,
                                  int layer, Color color) {
    BoxPiece p;
    p.name = std::move(name);
    p.group = std::move(group);
    p.center = {(r.xmin + r.xmax) * 0.5f, (ymin + ymax) * 0.5f, (r.zmin + r.zmax) * 0.5f};
    p.size = {r.width(), ymax - ymin, r.depth()};
    p.layer = layer;
    p.color = color;
    auto& boxes = out_.pieces_[size_t(scene)].boxes;
    boxes.push_back(std::move(p));
    return boxes.back();
}

} // namespace world
