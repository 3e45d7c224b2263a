// The police's cost: one frame of the game scene with the big city loaded, 15 pedestrians, two stars and six
// gunmen firing at the player from around him; and five stars with military vehicles and the helicopter.
#include "bench/GameCity.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "game/player/Player_Health.h"
#include "game/police/AI_Helicopter.h"
#include "game/police/AI_Police.h"
#include "game/police/AI_Shooter.h"
#include "game/police/Police_Car.h"

using namespace engine;

namespace {

constexpr int kVehicles = 12;

// The game scene with the big city, past the pedestrians' first fill.
AIManager* start_city(const char* dataDir) {
    AIManager* ai = bench::start_game_city(dataDir);
    for (int i = 0; i < 60 * 30 && ai->once; ++i) World::get().frame(bench::kFrame);
    return ai;
}

void BM_PoliceFrame(benchmark::State& state) {
    AIManager* ai = start_city("citygame-bench-police");
    // Eight kills at once: two stars, and the cap of that episode (6) spent on gunmen.
    ai->spawnRadius = 80;
    ai->checkRadius = 4;
    for (int i = 0; i < 8; ++i) ai->SetWanted();
    ai->maxPolice = 6;
    for (int i = 0; i < 60 * 20 && ai->currentPolice < 6; ++i) World::get().frame(1.0f / 60);
    // The gunmen close in around the player, who cannot die here.
    Player_Health* health = World::get().find_first<Player_Health>();
    for (int i = 0; i < 60 * 10; ++i) {
        if (health) health->currentHealth = health->maxHealth;
        World::get().frame(1.0f / 60);
    }
    int firing = 0;
    for (AI_Shooter* s : World::get().find_all<AI_Shooter>())
        if (s->isActiveAndEnabled()) ++firing;
    for (auto _ : state) {
        if (health) health->currentHealth = health->maxHealth;
        World::get().frame(1.0f / 60);
    }
    state.counters["pedestrians"] = ai->currentNPC;
    state.counters["gunmen"] = firing;
    bench::stop_game_city();
}

// The chase at its heaviest: five stars with twelve military vehicles (24 seated officers) driving at the player
// and the helicopter over him; a frame, and one physics step on its own.
void BM_MilitaryChase(benchmark::State& state) {
    AIManager* ai = start_city("citygame-bench-military");
    ai->spawnRadius = 120;
    ai->checkRadius = 6;
    for (int i = 0; i < 35; ++i) ai->SetWanted();
    ai->maxPolice = kVehicles;
    for (int i = 0; i < 60 * 60 && ai->currentPolice < kVehicles; ++i) World::get().frame(1.0f / 60);
    for (int i = 0; i < 60 * 3; ++i) World::get().frame(1.0f / 60);
    Player_Health* health = World::get().find_first<Player_Health>();
    int vehicles = 0, officers = 0;
    for (Police_Car* c : World::get().find_all<Police_Car>())
        if (c->isActiveAndEnabled()) ++vehicles;
    for (AI_Police* p : World::get().find_all<AI_Police>())
        if (p->isActiveAndEnabled()) ++officers;
    const int helicopters = int(World::get().find_all<AI_Helicopter>().size());
    PhysicsWorld& physics = PhysicsWorld::get();
    double frame_s = 0, step_s = 0;
    for (auto _ : state) {
        if (health) health->currentHealth = health->maxHealth;
        auto t0 = std::chrono::steady_clock::now();
        World::get().frame(1.0f / 60);
        frame_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        t0 = std::chrono::steady_clock::now();
        physics.step();
        step_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["vehicles"] = vehicles;
    state.counters["officers"] = officers;
    state.counters["helicopters"] = helicopters;
    state.counters["frame_ms"] = frame_s / n * 1e3;
    state.counters["physics_step_ms"] = step_s / n * 1e3;
    bench::stop_game_city();
}

} // namespace

BENCHMARK(BM_PoliceFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MilitaryChase)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
