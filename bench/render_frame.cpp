// Cost of drawn frames in an offscreen window: the game scene (the frame's step plus drawing and showing), and
// the drawing of many mesh renderers.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/Content.h"
#include "content/SceneIndices.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WindowPresenter.h"

namespace {

using Clock = std::chrono::steady_clock;

// A hidden window without vsync or sound; none (and the benchmark skipped) where OpenGL is not to be had.
auto open_hidden(benchmark::State& state) {
    engine::WindowPresenter::Options w;
    w.hidden = true;
    w.vsync = false;
    w.sound = false;
    auto presenter = engine::WindowPresenter::Open(w);
    if (!presenter) state.SkipWithError("no OpenGL window (set SDL_VIDEODRIVER=offscreen or run under a display)");
    return presenter;
}

// The program booted into the game scene from an empty data folder of that name, returned for removal.
std::filesystem::path boot_game_scene(const char* folder) {
    const auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dir);
    engine::AppOptions o;
    o.dataDir = dir.string();
    o.scene = std::to_string(content::kGameScene);
    o.extra.emplace_back("version-url", "http://127.0.0.1:9/version.txt");
    engine::App& app = engine::App::get();
    content::install(app);
    app.boot(o);
    return dir;
}

void BM_GameSceneFrame(benchmark::State& state) {
    auto presenter = open_hidden(state);
    if (!presenter) return;
    const auto dir = boot_game_scene("citygame-bench-render");
    for (int i = 0; i < 30; ++i) {  // past the intro's first frames and the first uploads
        engine::World::get().frame(1.0f / 60);
        presenter->present();
    }

    double drawSeconds = 0;
    for (auto _ : state) {
        engine::World::get().frame(1.0f / 60);
        const auto t0 = Clock::now();
        presenter->present();
        drawSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double frames = double(state.iterations());
    state.counters["draw_ms"] = frames > 0 ? drawSeconds * 1000 / frames : 0;
    state.counters["meshes"] = presenter->stats().meshesDrawn;
    state.counters["draw_calls"] = presenter->stats().drawCalls;
    engine::World::reset();
    presenter.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// Resident memory now, from the kernel's page count.
double resident_mb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A long windowed run of the game scene: memory must level off, not grow with every frame drawn.
void BM_GameSceneWindowedMemory(benchmark::State& state) {
    auto presenter = open_hidden(state);
    if (!presenter) return;
    const auto dir = boot_game_scene("citygame-bench-render-memory");
    constexpr int kFrames = 3000, kSettled = 1000;
    double settled = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            engine::World::get().frame(1.0f / 60);
            presenter->present();
            if (i + 1 == kSettled) settled = resident_mb();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frames"] = kFrames;
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["growth_KB_per_frame"] = (resident_mb() - settled) * 1024.0 / (kFrames - kSettled);
    engine::World::reset();
    presenter.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameSceneWindowedMemory)->Unit(benchmark::kSecond)->Iterations(1);

// The drawing alone, for a block of boxes in four shapes seen by one camera: how the instanced batches scale.
void BM_DrawRenderers(benchmark::State& state) {
    engine::World::reset();
    auto presenter = open_hidden(state);
    if (!presenter) return;
    using engine::MeshData;
    const std::shared_ptr<const MeshData> meshes[] = {
        std::make_shared<const MeshData>(MeshData::box({1, 1, 1})),
        std::make_shared<const MeshData>(MeshData::box({2, 6, 2})),
        std::make_shared<const MeshData>(MeshData::cylinder(0.5f, 3)),
        std::make_shared<const MeshData>(MeshData::sphere(0.7f)),
    };
    const int count = int(state.range(0));
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        auto* o = engine::GameObject::Create("Box");
        o->transform()->set_position({float(i % side) * 4 - side * 2.0f, 0, float(i / side) * 4 + 5});
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = meshes[i % 4];
        r->color = engine::Color{0.3f + 0.1f * float(i % 7), 0.5f, 0.6f, 1};
    }
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->transform()->set_position({0, 30, -20});
    cam->transform()->set_eulerAngles({35, 0, 0});
    cam->AddComponent<engine::Camera>();
    engine::World::get().frame(1.0f / 60);
    for (auto _ : state) presenter->present();
    state.counters["meshes"] = presenter->stats().meshesDrawn;
    state.counters["draw_calls"] = presenter->stats().drawCalls;
    engine::World::reset();
}
BENCHMARK(BM_DrawRenderers)->Unit(benchmark::kMillisecond)->Arg(200)->Arg(2000)->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed; a set value wins
    engine::Log::set_enabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
