#pragma once
// The whole generated world as plain data: cities, blocks, street graph, sidewalk points, nav surfaces and the
// pieces each world scene is built from. Computed once from a constant seed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/world/RoadNetwork.h"
#include "content/world/WorldScene.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshData.h"

namespace world {

// An axis-aligned rectangle on the ground plane.
struct Rect {
    float xmin = 0, xmax = 0, zmin = 0, zmax = 0;
    float width() const { return xmax - xmin; }
    float depth() const { return zmax - zmin; }
    bool contains(float x, float z) const { return x >= xmin && x <= xmax && z >= zmin && z <= zmax; }
};

// A street grid: road centre lines along z at roadX and along x at roadZ, blocks between them.
struct City {
    std::string name;
    bool big = false;
    std::vector<float> roadX, roadZ;  // increasing
    std::vector<int> junctions;       // junction ids, column-major: junctions[col * roadZ.size() + row]
    Rect grid;                        // out to the outer edge of the outer sidewalks
    float splitX = 0;                 // border between the half next to the ocean and the far half
    int oceanSide = 1;                // +1: the ocean lies toward +x
    WorldScene nearScene = WorldScene::Base, farScene = WorldScene::Base;
    int junctionAt(int col, int row) const { return junctions[size_t(col) * roadZ.size() + size_t(row)]; }
};

// The raised ground between four streets, curb to curb.
struct CityBlock {
    int city = 0;
    int col = 0, row = 0;
    Rect curb;
    bool park = false;
    WorldScene scene = WorldScene::Base;
};

// A place on a block's sidewalk, on the walkway's centre line, with the unit direction toward the curb.
struct SidewalkPoint {
    engine::Vector3 position;
    engine::Vector3 toCurb;
    int city = 0;
    int block = 0;
    WorldScene scene = WorldScene::Base;
};

struct TriangleList {
    std::vector<engine::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    size_t triangleCount() const { return indices.size() / 3; }
    void append(const TriangleList& other);
};

// Walkable surfaces for the navigation mesh, sidewalks and roads kept apart.
struct NavGeometry {
    TriangleList sidewalk;
    TriangleList road;
};

// One box of the world: a collider (unless `collider` is off) and a drawn box of the same size.
struct BoxPiece {
    std::string name;
    std::string group;  // the child of the scene root it is put under
    engine::Vector3 center;
    engine::Vector3 size;
    engine::Quaternion rotation = engine::Quaternion::identity();
    int layer = 0;
    std::string tag = "Untagged";
    engine::Color color = engine::Color::white();
    bool collider = true;
    bool visible = true;
    bool occluder = false;  // hides what is behind it (buildings)
};

// A mesh of the world (hills, water) in the object's local space at `position`.
struct MeshPiece {
    std::string name;
    std::string group;
    engine::Vector3 position;
    std::shared_ptr<const engine::MeshData> mesh;
    int layer = 0;
    std::string tag = "Untagged";
    engine::Color color = engine::Color::white();
    bool collider = true;
    float drawDistance = 0;  // 0: drawn at any distance
};

struct ScenePieces {
    std::vector<BoxPiece> boxes;
    std::vector<MeshPiece> meshes;
    NavGeometry nav;
};

// A position with a facing.
struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
};

class CityLayout {
public:
    static constexpr float kWaterLevel = -5.0f;
    static constexpr float kOceanFloor = -12.0f;
    static constexpr float kSidewalkHeight = 0.15f;
    static constexpr float kSidewalkWidth = 3.0f;
    static constexpr float kRoadHalfWidth = 5.0f;
    static constexpr float kJunctionHalfSize = 8.0f;

    const RoadNetwork& roads() const { return roads_; }
    const std::vector<City>& cities() const { return cities_; }
    const City& bigCity() const { return cities_[0]; }
    const City& smallCity() const { return cities_[1]; }
    const std::vector<CityBlock>& blocks() const { return blocks_; }
    const std::vector<SidewalkPoint>& sidewalkPoints() const { return sidewalkPoints_; }
    std::vector<SidewalkPoint> sidewalkPointsOf(int city) const;
    const ScenePieces& pieces(WorldScene s) const { return pieces_[size_t(s)]; }
    // Every scene's walkable surfaces together.
    NavGeometry nav() const;

    Rect worldRect() const { return world_; }  // inside the hills
    Pose playerSpawn() const { return spawn_; }
    Pose bigCityBound() const { return bigCityBound_; }      // forward points away from the big city
    Pose smallCityBound() const { return smallCityBound_; }  // forward points away from the small city
    // Height of the solid ground (not the water) at a point of the ocean band or its beaches.
    float seabedHeight(float x) const;

private:
    friend class WorldGenerator;
    RoadNetwork roads_;
    std::vector<City> cities_;
    std::vector<CityBlock> blocks_;
    std::vector<SidewalkPoint> sidewalkPoints_;
    std::array<ScenePieces, size_t(WorldScene::Count)> pieces_;
    Rect world_;
    float bigShoreX_ = 0, smallShoreX_ = 0, beachWidth_ = 60;
    Pose spawn_, bigCityBound_, smallCityBound_;
};

// The world, generated on first use.
const CityLayout& layout();

} // namespace world
