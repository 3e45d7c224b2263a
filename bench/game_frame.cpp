// One headless frame of the game scene with the big city and 15, 50 or 100 pedestrians, and beside it, in the same
// run, what the libraries alone cost for that frame: its physics steps (Bullet) and the navigation update and
// crowd (Detour). The ratio frame / (physics + navigation) is what our own code adds on top.
#include "bench/GameCity.h"

namespace {

void BM_GameFrame(benchmark::State& state) {
    AIManager* ai = bench::start_game_city("citygame-bench-game-frame");
    ai->maxNPC = int(state.range(0));
    ai->spawnRadius = 70;   // near and close together, so all asked for are out walking
    ai->checkRadius = 3;
    for (int i = 0; i < 60 * 60 && ai->currentNPC < ai->maxNPC; ++i) engine::World::get().frame(bench::kFrame);
    bench::run_frames(60 * 5);

    bench::FrameAgainstLibraries timer;
    for (auto _ : state) timer.frame(state);
    timer.report(state);
    state.counters["pedestrians"] = ai->currentNPC;
    bench::stop_game_city();
}

} // namespace

BENCHMARK(BM_GameFrame)->Arg(15)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
