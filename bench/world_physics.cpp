// One physics step of the real world: both cities (all four halves), the mountain and the game scene's base,
// with 100 dynamic bodies falling onto and resting on the streets.
#include <benchmark/benchmark.h>

#include "content/world/WorldScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

static void BM_WorldPhysicsStep(benchmark::State& state) {
    Log::set_enabled(false);
    World::reset();
    SceneManager::ClearRegistry();
    world::register_scenes();
    // Both registrations must come before the loads below. Scene 3 loads first and without
    // Additive; the five city and mountain scenes are then added to it.
    SceneManager::Register(3, "Game", [] { world::build_game_world_base(); });
    SceneManager::LoadSceneNow(3);
    for (world::WorldScene s : {world::WorldScene::BigCity1, world::WorldScene::BigCity2, world::WorldScene::SmallCity1,
                                world::WorldScene::SmallCity2, world::WorldScene::Mountain})
        SceneManager::LoadSceneNow(world::scene_build_index(s), LoadSceneMode::Additive);

    const world::RoadNetwork& net = world::layout().roads();
    std::vector<world::LaneRef> lanes = net.lanes();
    for (int i = 0; i < 100; ++i) {
        // The stride of 7 spreads the bodies over the lane list and wraps round: with 300 lanes,
        // body 43 gets lane 301 % 300 = 1. The network must have at least one lane, or the modulo
        // divides by zero.
        world::LaneRef lane = lanes[size_t(i * 7) % lanes.size()];
        GameObject* o = GameObject::Create("Body");
        o->transform()->set_position(net.lanePoint(lane, 1) + Vector3{0, 1.0f + float(i % 3), 0});
        // Odd bodies are car-sized boxes of mass 1200, even ones default spheres of mass 1, fifty
        // of each, dropped from 1, 2 or 3 above the lane point.
        if (i % 2) o->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4.2f};
        else o->AddComponent<SphereCollider>();
        o->AddComponent<Rigidbody>()->mass = i % 2 ? 1200.0f : 1.0f;
    }
    PhysicsWorld& physics = PhysicsWorld::get();
    // No World frame runs here, so the new objects are synced by hand before the first step.
    physics.sync();
    for (int i = 0; i < 50; ++i) physics.step();  // let them land first

    for (auto _ : state) physics.step();
    state.counters["colliders"] = double(World::get().find_all<Collider>().size());
    state.counters["bulletObjects"] = physics.object_count();
    World::reset();
}
BENCHMARK(BM_WorldPhysicsStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
