// The whole city at once, headless: the game scene with both halves of the big city and the mountain, 15
// pedestrians walking, traffic at its cap of 50 cars with the traffic motorbikes, the signals, the parked cars and
// motorbike, the garbage job's piles; with no wanted level or five stars (twelve military vehicles, their officers
// and the helicopter); the player on foot or seated in the parked coupe. Beside each frame, in the same run, its
// physics steps and navigation update alone, and the ratio of the two.
#include "bench/GameCity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/Game_Intro.h"
#include "game/jobs/Garbage_CollectionSystem.h"
#include "game/player/DriveVehicle.h"
#include "game/player/Player_Health.h"
#include "game/police/Police_Car.h"
#include "game/traffic/TrafficBike.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficSystem.h"

using namespace engine;

namespace {

constexpr int kFiveStarKills = 35;
// Beside the parked coupe's driver door, where holding F gets the player in.
constexpr float kCoupeDoorX = -250.3f, kCoupeDoorZ = -0.6f;
constexpr int kMeasuredFrames = 1200;

int active_count(const auto& components) {
    int n = 0;
    for (const auto* c : components)
        if (c->isActiveAndEnabled()) ++n;
    return n;
}

void frame_keeping_player_alive(Player_Health* health) {
    if (health) health->currentHealth = health->maxHealth;
    Input::BeginFrame();
    World::get().frame(bench::kFrame);
}

// Frames until `done` or `seconds` of game time have passed.
template <class Done>
void run_until(Done done, float seconds, Player_Health* health) {
    for (int i = 0; i < int(seconds * 60) && !done(); ++i) frame_keeping_player_alive(health);
}

// Holds F by the coupe's door until the player sits in it. False if he never got in.
bool get_in_the_coupe(Player_Health* health) {
    DriveVehicle* drive = World::get().find_first<DriveVehicle>();
    GameObject* player = GameObject::FindWithTag("Player");
    if (!drive || !player) return false;
    Vector3 at = player->transform()->position();
    player->transform()->set_position({kCoupeDoorX, at.y, kCoupeDoorZ});
    run_until([] { return false; }, 0.5f, health);
    Input::PostKey("F", true);
    run_until([drive] { return drive->playerCarStatus != PlayerCarStatus::Idle; }, 5, health);
    Input::PostKey("F", false);
    run_until([drive] { return drive->isDriving; }, 10, health);
    return drive->isDriving;
}

void BM_FullScene(benchmark::State& state) {
    const bool fiveStars = state.range(0) != 0;
    const bool driving = state.range(1) != 0;
    Input::Reset();
    AIManager* ai = bench::start_game_city("citygame-bench-full-scene");
    // Placed near and close together, so that all fifteen are out walking rather than queued.
    ai->spawnRadius = 70;
    ai->checkRadius = 3;
    TrafficSystem* traffic = TrafficSystem::Instance.get();
    Player_Health* health = World::get().find_first<Player_Health>();
    run_until(
        [&] {
            return !World::get().find_first<Game_Intro>() && SceneManager::IsLoaded("Mountain") &&
                   ai->currentNPC >= ai->maxNPC && traffic->nVehicles >= traffic->maxVehiclesWithPlayer;
        },
        90, health);
    // A garbage round started and left: its piles stay on the streets.
    if (auto* garbage = World::get().find_first<Garbage_CollectionSystem>()) {
        garbage->Start_Garbage_Collection();
        garbage->ExitGarbageCollection();
    }
    if (driving && !get_in_the_coupe(health)) {
        state.SkipWithError("the player did not get into the coupe");
        bench::stop_game_city();
        return;
    }
    if (fiveStars) {
        ai->spawnRadius = 120;
        ai->checkRadius = 6;
        for (int i = 0; i < kFiveStarKills; ++i) ai->SetWanted();
        run_until([ai] { return ai->currentPolice >= ai->maxPolice; }, 60, health);
    }
    run_until([] { return false; }, 5, health);

    bench::FrameAgainstLibraries timer;
    for (auto _ : state) {
        if (health) health->currentHealth = health->maxHealth;
        Input::BeginFrame();
        timer.frame(state);
    }
    timer.report(state);
    DriveVehicle* drive = World::get().find_first<DriveVehicle>();
    state.counters["stars"] = ai->star;
    state.counters["driving"] = drive && drive->isDriving;
    state.counters["pedestrians"] = ai->currentNPC;
    state.counters["cars"] = traffic->nVehicles;
    state.counters["bikes"] = active_count(World::get().find_all<TrafficBike>());
    state.counters["police_cars"] = active_count(World::get().find_all<Police_Car>());
    if (auto* garbage = World::get().find_first<Garbage_CollectionSystem>())
        state.counters["piles"] = garbage->current_activePoints;
    state.counters["renderers"] = double(World::get().find_all<MeshRenderer>().size());
    state.counters["physics_objects"] = PhysicsWorld::get().object_count();
    state.counters["components"] = double(World::get().components().size());
    Input::Reset();
    bench::stop_game_city();
}

} // namespace

// Set up once per case: {stars 0 or 5} x {on foot, driving}.
BENCHMARK(BM_FullScene)
    ->ArgNames({"stars5", "driving"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
