// Traffic's cost in the game scene, headless with the big city loaded: one frame with 0 or 50 traffic cars driving
// (the spawn pass held back), one physics step with them, and the spawn pass itself placing ten cars from the pool.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "content/Content.h"
#include "content/SceneIndices.h"
#include "content/world/WorldScenes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/DataDir.h"
#include "game/population/AIManager.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// The game scene past its intro with the traffic filled up to `cars`, driving for a while.
TrafficSystem* boot(int cars) {
    Log::set_enabled(false);
    DataDir::set(std::filesystem::temp_directory_path() / "citygame-bench-traffic");
    World::reset();
    SceneManager::ClearRegistry();
    content::register_scenes();
    SceneManager::LoadSceneNow(content::kGameScene);
    for (world::WorldScene s : {world::WorldScene::BigCity2, world::WorldScene::BigCity1})
        SceneManager::LoadSceneNow(world::scene_build_index(s), LoadSceneMode::Additive);
    AIManager::Instance->intro_On = false;
    TrafficSystem* ts = TrafficSystem::Instance.get();
    ts->maxVehiclesWithPlayer = cars;
    for (int i = 0; i < 60 * 30 && ts->nVehicles < cars; ++i) World::get().frame(kFrame);
    for (int i = 0; i < 60 * 5; ++i) World::get().frame(kFrame);
    return ts;
}

void shut_down() {
    World::reset();
    std::filesystem::remove_all(DataDir::get());
    DataDir::set({});
}

// The pass is timed apart below; without it the cars that drive off would not be replaced, so they are kept on
// the road for the measurement.
void hold_traffic(TrafficSystem* ts) {
    ts->cancel_invoke("LoadTraffic_Cars");
    for (TrafficCar* c : World::get().find_all<TrafficCar>()) c->distanceToSelfDestroy = 1e6f;
}

void BM_TrafficFrame(benchmark::State& state) {
    TrafficSystem* ts = boot(int(state.range(0)));
    hold_traffic(ts);
    for (auto _ : state) World::get().frame(kFrame);
    state.counters["cars"] = ts->nVehicles;
    shut_down();
}

void BM_TrafficPhysicsStep(benchmark::State& state) {
    TrafficSystem* ts = boot(int(state.range(0)));
    PhysicsWorld& physics = PhysicsWorld::get();
    for (auto _ : state) physics.step();
    state.counters["cars"] = ts->nVehicles;
    shut_down();
}

// The pass with ten cars waiting in the pool: three line tests per point it looks at, ten cars placed.
void BM_TrafficSpawnPass(benchmark::State& state) {
    TrafficSystem* ts = boot(50);
    hold_traffic(ts);
    for (auto _ : state) {
        state.PauseTiming();
        int sent = 0;
        for (TrafficCar* c : World::get().find_all<TrafficCar>())
            if (sent < 10 && c->gameObject()->activeInHierarchy()) {
                c->Respawn_TrafficCar();
                ++sent;
            }
        state.ResumeTiming();
        ts->LoadTraffic_Cars();
    }
    state.counters["cars"] = ts->nVehicles;
    state.counters["points"] = double(ts->wpDataSpawn.size());
    shut_down();
}

} // namespace

BENCHMARK(BM_TrafficFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrafficPhysicsStep)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrafficSpawnPass)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
