#pragma once
// Builds the CityLayout: two street-grid cities across an ocean band, the bridge, beaches and the hills.
#include <cstdint>
#include <string>

#include "content/world/CityLayout.h"
#include "content/world/Rng.h"

namespace world {

class WorldGenerator {
public:
    static constexpr std::uint32_t kSeed = 0x5eed2024u;
    WorldGenerator() : rng_(kSeed) {}
    CityLayout generate();

private:
    struct CityRecipe {
        std::string name;
        int cols = 4, rows = 4;
        float oceanRoadX = 0;  // centre line of the ring road on the ocean side
        int oceanSide = 1;     // +1: the ocean lies toward +x
        int bridgeRow = 2;     // the street row at z = 0 that the bridge continues
        float minBlock = 48, maxBlock = 64;
        float minHeight = 8, maxHeight = 30, towerChance = 0, towerHeight = 0;
        int parks = 2;
        WorldScene nearScene = WorldScene::Base, farScene = WorldScene::Base;
    };

    // CityGenerator.cpp
    void build_city(const CityRecipe& spec);
    void build_streets(City& city, int cityIndex);
    void build_block(const CityRecipe& spec, City& city, CityBlock block);
    void build_buildings(const CityRecipe& spec, const Rect& lot, WorldScene scene, engine::MeshData& detail);
    void build_park(const Rect& lot, WorldScene scene, engine::MeshData& detail);
    void build_sidewalk_points(const CityBlock& block, int blockIndex);
    void build_outer_sidewalks(const City& city);
    WorldScene scene_at(const City& city, float x) const;

    // TerrainGenerator.cpp
    void build_margins(const City& city, float shoreX);
    void build_ocean();
    void build_bridge();
    void build_hills();
    void place_spawn_and_bounds();
    void collect_nav();

    BoxPiece& add_box(WorldScene scene, std::string name, std::string group, Rect r, float ymin, float ymax,
                      int layer, engine::Color color);

    CityLayout out_;
    Rng rng_;
};

} // namespace world
