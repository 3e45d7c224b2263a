// One physics step with cars on wheel colliders: 20 four-wheel cars driving circles on a plane, alone and
// among 3000 static buildings, so the cost of the wheels' suspension rays, tyres and the step shows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;

namespace {

// Cars in a row, each driving a circle of about 30 m on its rear wheels with its front wheels steered.
void build(int cars, int buildings) {
    World::reset();
    Log::set_enabled(false);
    Random::InitState(1);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {1200, 1, 1200};
    int side = 1;
    while (side * side < buildings) ++side;
    for (int i = 0; i < buildings; ++i) {
        GameObject* o = GameObject::Create("Building");
        float h = Random::Range(3.0f, 30.0f);
        // Kept clear of the band the cars drive in.
        float x = float(i % side) * 20 - side * 10.0f, z = float(i / side) * 20 - side * 10.0f;
        if (std::abs(z) < 60) z += z < 0 ? -60 : 60;
        o->transform()->set_position({x, h / 2, z});
        o->AddComponent<BoxCollider>()->size = {8, h, 8};
    }
    const Vector3 spots[4] = {{0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, -1.4f}, {-0.8f, -0.3f, -1.4f}};
    for (int c = 0; c < cars; ++c) {
        GameObject* car = GameObject::Create("Car");
        car->transform()->set_position({float(c) * 40 - cars * 20.0f, 0.8f, 0});
        car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
        car->AddComponent<Rigidbody>()->mass = 1200;
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create("Wheel" + std::to_string(i), car->transform());
            w->transform()->set_localPosition(spots[i]);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->radius = 0.35f;
            if (i < 2) wheel->steerAngle = 6;
            else wheel->motorTorque = 150;
        }
    }
    PhysicsWorld::get().sync();
    // Up to speed before timing.
    for (int i = 0; i < 200; ++i) PhysicsWorld::get().step();
}

void BM_WheelCarsStep(benchmark::State& state) {
    build(int(state.range(0)), int(state.range(1)));
    PhysicsWorld& w = PhysicsWorld::get();
    for (auto _ : state) w.step();
    state.counters["wheels"] = double(state.range(0) * 4);
    World::reset();
}
BENCHMARK(BM_WheelCarsStep)->Args({20, 0})->Args({20, 3000})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
