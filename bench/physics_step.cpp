// One physics step over a city-sized world: 3000 static boxes and 100 moving bodies; and ray casts over it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Holds the moving bodies in the order they were made, because relaunch works out each one's place
// from its index. The pointers do not own the bodies and must not be used after World::reset.
struct City {
    std::vector<Rigidbody*> bodies;
};

// A 55 x 55 grid of buildings 10 m apart on one ground slab, bodies dropped over the middle.
City build_city(int statics, int dynamics) {
    World::reset();
    Log::set_enabled(false);
    Random::InitState(1);
    City city;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {600, 1, 600};
    // Finds the smallest square grid with room for all: 3000 gives 55, as 54 * 54 = 2916 is too
    // few and 55 * 55 = 3025 is enough.
    int side = 1;
    while (side * side < statics) ++side;
    // One less than asked for, because the ground slab is a static box too.
    for (int i = 0; i < statics - 1; ++i) {
        GameObject* o = GameObject::Create("Building");
        float h = Random::Range(3.0f, 30.0f);
        // The remainder gives the column and the division the row: i = 57 with side 55 is column
        // 2, row 1, so x = -255 and z = -265. Half the height as y sets the base on the ground.
        o->transform()->set_position({float(i % side) * 10 - side * 5.0f, h / 2, float(i / side) * 10 - side * 5.0f});
        o->AddComponent<BoxCollider>()->size = {6, h, 6};
    }
    for (int i = 0; i < dynamics; ++i) {
        GameObject* o = GameObject::Create("Body");
        // Ten bodies to a row, each row 4 further along z and 3 higher: body 23 starts at x = -4,
        // y = 46, z = -8. The lowest start at 40, above the tallest roof at 30.
        o->transform()->set_position({float(i % 10) * 4 - 18 + 2, 40.0f + float(i / 10) * 3, float(i / 10) * 4 - 18 + 2});
        if (i % 2) o->AddComponent<BoxCollider>()->size = {1.5f, 1, 3};
        else o->AddComponent<SphereCollider>()->radius = 0.5f;
        city.bodies.push_back(o->AddComponent<Rigidbody>());
    }
    // Brings the new objects into the physics world here, so that this work does not fall into the
    // first timed step.
    PhysicsWorld::get().sync();
    return city;
}

// Puts each body back where build_city started it (-18 + 2 there is the -16 here). The old falling
// speed has to be cleared, and a body that had gone to sleep has to be woken to fall again.
void relaunch(City& city) {
    for (size_t i = 0; i < city.bodies.size(); ++i) {
        Rigidbody* rb = city.bodies[i];
        rb->transform()->set_position({float(i % 10) * 4 - 16, 40.0f + float(i / 10) * 3, float(i / 10) * 4 - 16});
        rb->set_velocity({0, 0, 0});
        rb->WakeUp();
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    City city = build_city(int(state.range(0)), int(state.range(1)));
    PhysicsWorld& w = PhysicsWorld::get();
    int n = 0;
    for (auto _ : state) {
        // Keep the bodies falling and tumbling rather than asleep on the roofs.
        if (++n % 100 == 0) {
            state.PauseTiming();
            relaunch(city);
            state.ResumeTiming();
        }
        w.step();
    }
    World::reset();
}
BENCHMARK(BM_PhysicsStep)->Args({3000, 100})->Args({3000, 0})->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    // The returned City can be dropped, since the objects live in the World.
    build_city(3000, 0);
    int i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        float a = float(i++ % 360) * 0.0174533f;
        // Each ray turns one degree further, from a gap between the buildings. It sinks 0.01 per
        // unit, so from 1.5 up it meets the slab after about 150 if no building is in the way,
        // well within the 300 allowed.
        benchmark::DoNotOptimize(Physics::Raycast({0, 1.5f, 0}, {std::sin(a), -0.01f, std::cos(a)}, hit, 300));
    }
    World::reset();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
