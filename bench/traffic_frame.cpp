// Traffic's cost in the game scene, headless with the big city loaded: one frame with 0 or 50 traffic cars driving
// (the spawn pass held back), one physics step with them, and the spawn pass itself placing ten cars from the pool.
#include "bench/GameCity.h"

#include <vector>

#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficSystem.h"

using namespace engine;

namespace {

using bench::kFrame;

// The game scene past its intro with the traffic filled up to `cars`, driving for a while.
TrafficSystem* boot(int cars) {
    bench::start_game_city("citygame-bench-traffic");
    TrafficSystem* ts = TrafficSystem::Instance.get();
    ts->maxVehiclesWithPlayer = cars;
    for (int i = 0; i < 60 * 30 && ts->nVehicles < cars; ++i) World::get().frame(kFrame);
    bench::run_frames(60 * 5);
    return ts;
}

void shut_down() { bench::stop_game_city(); }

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
