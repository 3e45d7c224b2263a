// One headless frame of the game scene with the big city and 15, 50 or 100 pedestrians, and beside it, in the same
// run, what the libraries alone cost for that frame: its physics steps (Bullet) and the navigation update and
// crowd (Detour). The ratio frame / (physics + navigation) is what our own code adds on top.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "content/Content.h"
#include "content/SceneIndices.h"
#include "content/world/WorldScenes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/DataDir.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void BM_GameFrame(benchmark::State& state) {
    Log::set_enabled(false);
    DataDir::set(std::filesystem::temp_directory_path() / "citygame-bench-game-frame");
    World::reset();
    Random::InitState(1);
    SceneManager::ClearRegistry();
    content::register_scenes();
    SceneManager::LoadSceneNow(content::kGameScene);
    for (world::WorldScene s : {world::WorldScene::BigCity2, world::WorldScene::BigCity1})
        SceneManager::LoadSceneNow(world::scene_build_index(s), LoadSceneMode::Additive);
    AIManager* ai = AIManager::Instance.get();
    ai->intro_On = false;
    ai->maxNPC = int(state.range(0));
    ai->spawnRadius = 70;   // near and close together, so all asked for are out walking
    ai->checkRadius = 3;
    for (int i = 0; i < 60 * 60 && ai->currentNPC < ai->maxNPC; ++i) World::get().frame(1.0f / 60);
    for (int i = 0; i < 60 * 5; ++i) World::get().frame(1.0f / 60);

    // The physics steps each frame took, counted as they run.
    int steps = 0;
    int counter = World::get().add_hook(FramePhase::PhysicsStep, [&steps] { ++steps; });
    double frame_s = 0, libraries_s = 0;
    PhysicsWorld& physics = PhysicsWorld::get();
    NavWorld& nav = NavWorld::get();
    for (auto _ : state) {
        steps = 0;
        Clock::time_point t0 = Clock::now();
        World::get().frame(1.0f / 60);
        frame_s += seconds_since(t0);
        // The same work the libraries did in that frame, once more on its own (it moves the world on a little).
        const int taken = steps;
        state.PauseTiming();
        t0 = Clock::now();
        for (int i = 0; i < taken; ++i) physics.step();
        nav.update();
        nav.crowd().update(1.0f / 60);
        libraries_s += seconds_since(t0);
        state.ResumeTiming();
    }
    World::get().remove_hook(counter);
    const double n = double(state.iterations());
    state.counters["pedestrians"] = ai->currentNPC;
    state.counters["frame_us"] = frame_s / n * 1e6;
    state.counters["physics_nav_us"] = libraries_s / n * 1e6;
    state.counters["ratio"] = libraries_s > 0 ? frame_s / libraries_s : 0;
    World::reset();
    std::filesystem::remove_all(DataDir::get());
    DataDir::set({});
}

} // namespace

BENCHMARK(BM_GameFrame)->Arg(15)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
