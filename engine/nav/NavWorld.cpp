/*
 * Keeps a tiled Detour mesh in step with a changing set of geometry sources. Adding or removing a
 * source only marks the tiles it touches as dirty; update(), run by the frame hook and by mesh()
 * and query(), rebuilds those tiles from all sources, through the content-keyed cache. Replacing
 * tiles makes polygon refs stale, so the crowd is attached again and the version bumped after each
 * change.
 */
#include "engine/nav/NavWorld.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavHash.h"

namespace engine {

namespace {

// Detour packs tile, polygon and salt into one ref: 512 tiles take 9 bits and 4096 polygons 12,
// which leaves 11 of a 32-bit ref for the salt. Detour's init fails below 10, so raising either
// limit is tight.
constexpr int kMaxTiles = 512;
constexpr int kMaxPolysPerTile = 4096;
constexpr int kQueryNodes = 4096;

} // namespace

NavWorld::NavWorld() : crowd_(std::make_unique<NavCrowd>()) { create_mesh(); }

NavWorld::~NavWorld() {
    // The crowd and the query both refer to the mesh, so the mesh goes last.
    crowd_.reset();
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

NavWorld& NavWorld::get() {
    // Never freed: agents and surfaces may unregister while the program's statics are torn down.
    static NavWorld* instance = [] {
        auto* w = new NavWorld();
        World::get().add_hook(FramePhase::Animation, [w] {
            w->update();
            w->crowd().update(Time::deltaTime);
        });
        World::get().add_reset_hook([w] { w->clear(); });
        return w;
    }();
    return *instance;
}

// Leaves the new mesh without tiles; whoever calls this marks dirty what should come back.
void NavWorld::create_mesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    mesh_ = dtAllocNavMesh();
    query_ = dtAllocNavMeshQuery();
    dtNavMeshParams p{};
    p.orig[0] = settings_.originX;
    p.orig[1] = 0;
    p.orig[2] = settings_.originZ;
    p.tileWidth = p.tileHeight = settings_.tileSize();
    p.maxTiles = kMaxTiles;
    p.maxPolys = kMaxPolysPerTile;
    if (dtStatusFailed(mesh_->init(&p)) || dtStatusFailed(query_->init(mesh_, kQueryNodes)))
        Log::error("NavMesh: Detour could not create the mesh");
    crowd_->attach(mesh_);
    ++version_;
}

void NavWorld::set_settings(const NavBuildSettings& s) {
    settings_ = s;
    create_mesh();
    NavTileBuilder builder(settings_);
    for (auto& [id, src] : sources_) {
        // Tile coordinates depend on the settings, so the lists made under the old ones no longer
        // fit.
        src.tiles = builder.tiles_touching(src.geometry->boundsMin, src.geometry->boundsMax);
        dirty_.insert(src.tiles.begin(), src.tiles.end());
    }
}

// Empty geometry still gets an id, just no tiles. Ids count on even across clear(), so a late
// remove_source with an old id finds nothing and does no harm.
int NavWorld::add_source(std::shared_ptr<const NavGeometry> g) {
    int id = next_source_++;
    Source s{std::move(g), {}};
    if (!s.geometry->empty()) {
        s.tiles = NavTileBuilder(settings_).tiles_touching(s.geometry->boundsMin, s.geometry->boundsMax);
        dirty_.insert(s.tiles.begin(), s.tiles.end());
    }
    sources_.emplace(id, std::move(s));
    return id;
}

void NavWorld::remove_source(int id) {
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    dirty_.insert(it->second.tiles.begin(), it->second.tiles.end());
    sources_.erase(it);
}

dtNavMesh* NavWorld::mesh() {
    update();
    return mesh_;
}

dtNavMeshQuery* NavWorld::query() {
    update();
    return query_;
}

// Hashes all that shapes the tile, so geometry that is unloaded and later returns unchanged finds
// its old tile in the cache.
std::uint64_t NavWorld::key_of(NavTileCoord t, const NavGeometry& g) const {
    NavHash h;
    h.value(settings_.fingerprint());
    h.value(t.x);
    h.value(t.y);
    h.bytes(g.vertices.data(), g.vertices.size() * sizeof(Vector3));
    h.bytes(g.indices.data(), g.indices.size() * sizeof(int));
    h.bytes(g.areas.data(), g.areas.size());
    return h.result();
}

void NavWorld::rebuild_tile(NavTileCoord t, const std::vector<const NavGeometry*>& all) {
    // Detour refuses a second tile at an occupied place, and the early returns below must leave a
    // hole here, not the old tile.
    if (dtPolyRef old = mesh_->getTileRefAt(t.x, t.y, 0)) mesh_->removeTile(old, nullptr, nullptr);
    NavTileBuilder builder(settings_);
    NavGeometry g = builder.gather(t, all);
    if (g.empty()) return;
    ++stats_.tiles;
    std::uint64_t key = key_of(t, g);
    NavTileCache::Data data;
    if (auto cached = cache_.find(key)) {
        data = *cached;
        ++stats_.fromCache;
    } else {
        // Empty results are stored too, so a tile with nothing walkable is not built again for the
        // same key.
        cache_.store(key, builder.build(t, g));
        data = *cache_.find(key);
    }
    if (data->empty()) return;
    const auto* header = reinterpret_cast<const dtMeshHeader*>(data->data());
    if (header->polyCount > kMaxPolysPerTile) {
        Log::error("NavMesh: tile " + std::to_string(t.x) + "," + std::to_string(t.y) + " has too many polygons");
        return;
    }
    // Detour writes its links into the tile data and later frees it with dtFree, so it gets its
    // own copy and the shared cache entry stays untouched.
    auto* copy = static_cast<unsigned char*>(dtAlloc(data->size(), DT_ALLOC_PERM));
    std::memcpy(copy, data->data(), data->size());
    if (dtStatusFailed(mesh_->addTile(copy, int(data->size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        // Detour takes ownership only when addTile succeeds.
        dtFree(copy);
        Log::error("NavMesh: Detour refused a tile");
    }
}

void NavWorld::update() {
    if (dirty_.empty()) return;
    auto start = std::chrono::steady_clock::now();
    stats_ = {};
    std::vector<const NavGeometry*> all;
    // The map runs in ascending id order, which keeps the gathered triangles, and so the cache
    // key, stable between rebuilds.
    for (auto& [id, src] : sources_) all.push_back(src.geometry.get());
    std::set<NavTileCoord> dirty;
    dirty.swap(dirty_);
    for (NavTileCoord t : dirty) rebuild_tile(t, all);
    // Detour's public getTile is the const overload; a non-const pointer would select the private
    // one.
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = m->getTile(i); tile && tile->header) stats_.polygons += tile->header->polyCount;
    stats_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++version_;
    // Refs of rebuilt tiles are stale now: the crowd starts again and puts its agents back where they stand.
    crowd_->attach(mesh_);
}

int NavWorld::tile_count() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = m->getTile(i); tile && tile->header) ++n;
    return n;
}

// The cache and the settings survive, so loading the same scene again can reuse its tiles.
void NavWorld::clear() {
    sources_.clear();
    dirty_.clear();
    crowd_->clear();
    create_mesh();
}

} // namespace engine
