// The cost of what explosions leave behind: one physics step with 0, 20 or 50 car wrecks, each with the car's
// four loose parts fallen beside it, settled on a ground slab.
#include <benchmark/benchmark.h>

#include "content/CarBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/DetachObjects.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

void build_wrecks(int count) {
    World::reset();
    Log::set_enabled(false);
    Random::InitState(1);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    const Template car = content::car_templates()[0];
    for (int i = 0; i < count; ++i) {
        const Vector3 at{float(i % 10) * 12 - 54, 0.05f, float(i / 10) * 12 - 24};
        GameObject* o = Instantiate(car, at, Quaternion::identity());
        auto* vc = o->GetComponent<VehicleControl>();
        for (auto* list : {&vc->frontDetachs, &vc->backDetachs})
            for (auto& part : *list) {
                // Knocked loose and fallen free, hinge or not.
                part->hinge_Detach = false;
                part->ActivateDetach();
            }
        World::get().frame(kDt);
        o->GetComponent<AIVehicle>()->VehicleBlast(true, true);
    }
    // Let the pieces land and the wreck blasts settle.
    for (int i = 0; i < 150; ++i) World::get().frame(kDt);
}

void BM_PhysicsStepWithWrecks(benchmark::State& state) {
    build_wrecks(int(state.range(0)));
    PhysicsWorld& w = PhysicsWorld::get();
    for (auto _ : state) w.step();
    state.counters["wrecks"] = double(state.range(0));
    World::reset();
}
BENCHMARK(BM_PhysicsStepWithWrecks)->Arg(0)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
