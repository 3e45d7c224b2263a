#pragma once
// What the scene benchmarks share: the game scene started headless with both halves of the big city, and a timer
// that sets a frame beside the libraries' own work for that frame (its physics steps and the navigation update
// and crowd, run once more on their own).
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CITYGAME_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define CITYGAME_CALLGRIND_TOGGLE() ((void)0)
#endif
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "content/Content.h"
#include "content/SceneIndices.h"
#include "content/world/WorldScenes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/DataDir.h"
#include "game/population/AIManager.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;

// The game scene with both city halves loaded, the intro's wait for them skipped, in a data folder of its own
// under the temporary directory. Returns the population manager.
inline AIManager* start_game_city(const char* dataDir) {
    using namespace engine;
    Log::set_enabled(false);
    // One folder per process, emptied first: runs side by side never share a save or a navigation cache.
    const auto folder = std::filesystem::temp_directory_path() / (std::string(dataDir) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    DataDir::set(folder);
    World::reset();
    Random::InitState(1);
    SceneManager::ClearRegistry();
    content::register_scenes();
    SceneManager::LoadSceneNow(content::kGameScene);
    for (world::WorldScene s : {world::WorldScene::BigCity2, world::WorldScene::BigCity1})
        SceneManager::LoadSceneNow(world::scene_build_index(s), LoadSceneMode::Additive);
    AIManager* ai = AIManager::Instance.get();
    ai->intro_On = false;
    return ai;
}

inline void run_frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::get().frame(kFrame);
}

// Ends what start_game_city began and removes its data folder.
inline void stop_game_city() {
    using namespace engine;
    World::reset();
    std::filesystem::remove_all(DataDir::get());
    DataDir::set({});
}

// Under `perf record -D -1 --control fifo:CTL`, with PERF_CTL naming the same fifo, only the measured frames are
// sampled (not the set-up nor the libraries' second run): the profile is of the frame alone. Under
// `valgrind --tool=callgrind --collect-atstart=no` likewise only the measured frames are counted. With
// PROFILE_LIBRARIES=1 both see the libraries' second run instead, so that the two instruction counts give the
// ratio free of the machine's load.
class PerfControl {
public:
    PerfControl() {
        if (const char* path = std::getenv("PERF_CTL")) fd_ = ::open(path, O_WRONLY);
    }
    ~PerfControl() {
        if (fd_ >= 0) ::close(fd_);
    }
    PerfControl(const PerfControl&) = delete;
    PerfControl& operator=(const PerfControl&) = delete;
    void enable() {
        say("enable\n");
        CITYGAME_CALLGRIND_TOGGLE();
    }
    void disable() {
        CITYGAME_CALLGRIND_TOGGLE();
        say("disable\n");
    }

private:
    void say(const char* what) {
        if (fd_ >= 0 && ::write(fd_, what, std::strlen(what)) < 0) fd_ = -1;
    }
    int fd_ = -1;
};

// Times whole frames and, beside each, the same physics steps and navigation update done again on their own
// (which moves the world on a little: fine for a measure of cost). Reports both, in processor time, and their ratio.
class FrameAgainstLibraries {
public:
    FrameAgainstLibraries()
        : hook_(engine::World::get().add_hook(engine::FramePhase::PhysicsStep, [this] { ++steps_; })) {}
    ~FrameAgainstLibraries() { engine::World::get().remove_hook(hook_); }
    FrameAgainstLibraries(const FrameAgainstLibraries&) = delete;
    FrameAgainstLibraries& operator=(const FrameAgainstLibraries&) = delete;

    void frame(benchmark::State& state) {
        steps_ = 0;
        const engine::PhysicsWorld::StepTimes before = engine::PhysicsWorld::get().step_times();
        double t0 = cpu_seconds();
        if (!profile_libraries_) perf_.enable();
        engine::World::get().frame(kFrame);
        if (!profile_libraries_) perf_.disable();
        frame_s_ += cpu_seconds() - t0;
        add_since(in_frame_, before);
        const int taken = steps_;
        steps_total_ += taken;
        state.PauseTiming();
        t0 = cpu_seconds();
        engine::PhysicsWorld& physics = engine::PhysicsWorld::get();
        const engine::PhysicsWorld::StepTimes again_before = physics.step_times();
        if (profile_libraries_) perf_.enable();
        for (int i = 0; i < taken; ++i) physics.step();
        add_since(again_, again_before);
        engine::NavWorld& nav = engine::NavWorld::get();
        nav.update();
        nav.crowd().update(kFrame);
        if (profile_libraries_) perf_.disable();
        libraries_s_ += cpu_seconds() - t0;
        ++frames_;
        state.ResumeTiming();
    }

    void report(benchmark::State& state) const {
        const double n = frames_ > 0 ? double(frames_) : 1.0;
        state.counters["frame_us"] = frame_s_ / n * 1e6;
        state.counters["physics_nav_us"] = libraries_s_ / n * 1e6;
        state.counters["ratio"] = libraries_s_ > 0 ? frame_s_ / libraries_s_ : 0;
        state.counters["steps_per_frame"] = double(steps_total_) / n;
        // The physics steps by part, the frame's own and the second run's: our transform sync and wheels beside
        // Bullet's simulation. The two should match, or the ratio would flatter one side. Like frame_us, each is
        // a time per frame (all of the frame's steps together), not per step.
        report_parts(state, "step", in_frame_, n);
        report_parts(state, "again_step", again_, n);
        // Each part's share of the frame's own processor time.
        if (frame_s_ > 0) {
            state.counters["share_sync"] = in_frame_.sync / frame_s_;
            state.counters["share_wheels"] = in_frame_.pre_steps / frame_s_;
            state.counters["share_bullet"] = in_frame_.bullet / frame_s_;
        }
    }

private:
    // Adds to `into` what the physics world's step timers gained since `before`.
    static void add_since(engine::PhysicsWorld::StepTimes& into, const engine::PhysicsWorld::StepTimes& before) {
        const engine::PhysicsWorld::StepTimes& now = engine::PhysicsWorld::get().step_times();
        into.sync += now.sync - before.sync;
        into.pre_steps += now.pre_steps - before.pre_steps;
        into.bullet += now.bullet - before.bullet;
        into.total += now.total - before.total;
    }
    static void report_parts(benchmark::State& state, const std::string& name,
                             const engine::PhysicsWorld::StepTimes& t, double frames) {
        state.counters[name + "_us"] = t.total / frames * 1e6;
        state.counters[name + "_sync_us"] = t.sync / frames * 1e6;
        state.counters[name + "_wheels_us"] = t.pre_steps / frames * 1e6;
        state.counters[name + "_bullet_us"] = t.bullet / frames * 1e6;
    }

    // This thread's processor time: on a shared machine, time spent waiting for a core is left out.
    static double cpu_seconds() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }

    PerfControl perf_;
    const bool profile_libraries_ = [] {
        const char* v = std::getenv("PROFILE_LIBRARIES");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    engine::PhysicsWorld::StepTimes in_frame_;
    int hook_;
    int steps_ = 0;
    long steps_total_ = 0;
    long frames_ = 0;
    double frame_s_ = 0, libraries_s_ = 0;
    engine::PhysicsWorld::StepTimes again_;
};

} // namespace bench
