// The pedestrian population's cost: one frame of the game scene with the big city loaded and 15, 30 or 60
// pedestrians walking on their clips' root motion, and the navigation build of each city scene (from scratch and
// from the tile cache).
#include "bench/GameCity.h"

#include <string>

#include "content/world/WorldScenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

const world::WorldScene kCityScenes[] = {world::WorldScene::BigCity1, world::WorldScene::BigCity2,
                                         world::WorldScene::SmallCity1, world::WorldScene::SmallCity2};

// Builds one city scene's tiles with nothing else loaded; the cache is emptied first unless `cached`.
void nav_build(benchmark::State& state, bool cached) {
    Log::set_enabled(false);
    World::reset();
    world::WorldScene scene = kCityScenes[state.range(0)];
    world::build_world_scene(scene);
    NavWorld& nav = NavWorld::get();
    NavMesh::SetCacheDirectory({});
    nav.update();
    for (auto _ : state) {
        if (!cached) nav.cache().clear_memory();
        nav.set_settings(nav.settings());
        nav.update();
    }
    state.SetLabel(std::string(world::scene_name(scene)));
    state.counters["tiles"] = nav.last_build().tiles;
    state.counters["polygons"] = nav.last_build().polygons;
    World::reset();
}

void BM_NavBuildCityScene(benchmark::State& state) { nav_build(state, false); }
void BM_NavBuildCitySceneCached(benchmark::State& state) { nav_build(state, true); }

// One frame of the game scene once the population is full, every pedestrian wandering the sidewalks on its own.
void BM_PopulationFrame(benchmark::State& state) {
    AIManager* ai = bench::start_game_city("citygame-bench-population");
    ai->maxNPC = int(state.range(0));
    // Placed inside the leash and allowed close together, so that every pedestrian asked for is out walking
    // rather than waiting in the queue for a free spot.
    ai->spawnRadius = 70;
    ai->checkRadius = 3;
    for (int i = 0; i < 60 * 60 && ai->once; ++i) World::get().frame(1.0f / 60);
    // Those placed beyond the leash come back nearer, a few a second: let most of them settle.
    for (int i = 0; i < 60 * 20; ++i) World::get().frame(1.0f / 60);
    for (auto _ : state) World::get().frame(1.0f / 60);
    state.counters["pedestrians"] = ai->currentNPC;
    state.counters["queued"] = double(ai->temp_NPC_List.size());
    bench::stop_game_city();
}

} // namespace

BENCHMARK(BM_PopulationFrame)->Arg(15)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavBuildCityScene)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavBuildCitySceneCached)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
