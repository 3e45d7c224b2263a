#pragma once
// The navigation service: one tiled Detour mesh built from the walkable sources of the loaded scenes, the
// query object, and the crowd that moves the agents. Tiles are rebuilt where sources come and go.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavTileBuilder.h"
#include "engine/nav/NavTileCache.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavCrowd;

class NavWorld {
public:
    // Created on first use; steps the crowd in the frame's animation phase and empties itself on World::reset.
    static NavWorld& get();

    const NavBuildSettings& settings() const { return settings_; }
    // Drops the mesh and builds every tile again with the new settings.
    void set_settings(const NavBuildSettings& s);

    // Walkable geometry of one loaded piece of the world; its tiles are rebuilt at the next update.
    int add_source(std::shared_ptr<const NavGeometry> g);
    void remove_source(int id);
    size_t source_count() const { return sources_.size(); }

    // Builds the tiles whose sources changed (every query calls it; cheap when nothing changed).
    void update();
    // Bumped whenever tiles were added or removed.
    int version() const { return version_; }

    dtNavMesh* mesh();
    dtNavMeshQuery* query();
    NavCrowd& crowd() { return *crowd_; }
    NavTileCache& cache() { return cache_; }

    struct BuildStats {
        int tiles = 0;          // tiles rebuilt
        int fromCache = 0;      // of them, taken from the cache
        int polygons = 0;       // in the whole mesh afterwards
        double seconds = 0;     // wall time of the last update that changed tiles
    };
    const BuildStats& last_build() const { return stats_; }
    int tile_count() const;

    // Everything gone: sources, tiles, agents (World::reset). Area names stay, like layer names.
    void clear();

    std::array<std::string, 16> areaNames{"Walkable", "Not Walkable", "Jump"};

private:
    NavWorld();
    ~NavWorld();
    void create_mesh();
    void rebuild_tile(NavTileCoord t, const std::vector<const NavGeometry*>& all);
    std::uint64_t key_of(NavTileCoord t, const NavGeometry& g) const;

    struct Source {
        std::shared_ptr<const NavGeometry> geometry;
        std::vector<NavTileCoord> tiles;
    };
    NavBuildSettings settings_;
    std::map<int, Source> sources_;
    int next_source_ = 1;
    std::set<NavTileCoord> dirty_;
    int version_ = 0;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<NavCrowd> crowd_;
    NavTileCache cache_;
    BuildStats stats_;
};

} // namespace engine
