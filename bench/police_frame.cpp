// The police's cost: one frame of the game scene with the big city loaded, 15 pedestrians, two stars and six
// gunmen firing at the player from around him.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/Content.h"
#include "content/SceneIndices.h"
#include "content/world/WorldScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/DataDir.h"
#include "game/player/Player_Health.h"
#include "game/police/AI_Shooter.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

void BM_PoliceFrame(benchmark::State& state) {
    Log::set_enabled(false);
    DataDir::set(std::filesystem::temp_directory_path() / "citygame-bench-police");
    World::reset();
    SceneManager::ClearRegistry();
    content::register_scenes();
    SceneManager::LoadSceneNow(content::kGameScene);
    for (world::WorldScene s : {world::WorldScene::BigCity2, world::WorldScene::BigCity1})
        SceneManager::LoadSceneNow(world::scene_build_index(s), LoadSceneMode::Additive);
    AIManager* ai = AIManager::Instance.get();
    ai->intro_On = false;
    for (int i = 0; i < 60 * 30 && ai->once; ++i) World::get().frame(1.0f / 60);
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
    World::reset();
    std::filesystem::remove_all(DataDir::get());
}

} // namespace

BENCHMARK(BM_PoliceFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
