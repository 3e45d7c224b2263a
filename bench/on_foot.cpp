// One character on foot: the whole frame of a player walking in circles on flat ground (the on-foot step, its
// capsule moves and queries, one physics step at most, the animator), and the animator's step alone.
#include <benchmark/benchmark.h>

#include "content/PlayerBuild.h"
#include "content/world/WorldLayers.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/ThirdPersonController.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

GameObject* walking_player() {
    Log::set_enabled(false);
    World::reset();
    Input::Reset();
    World::get().begin_build();
    GameObject* ground = GameObject::Create("Ground");
    ground->layer = world::kGroundLayer;
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    GameObject::Create("Main Camera");
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<ThirdPersonController>();
    content::build_player_on_foot(player);
    World::get().end_build();
    Input::SetAxis("Vertical", 1);
    Input::SetAxis("Horizontal", 0.3f);
    for (int i = 0; i < 60; ++i) {
        Input::BeginFrame();
        World::get().frame(kDt);
    }
    return player;
}

void BM_OnFootFrame(benchmark::State& state) {
    walking_player();
    for (auto _ : state) {
        Input::BeginFrame();
        World::get().frame(kDt);
    }
    Input::Reset();
    World::reset();
}
BENCHMARK(BM_OnFootFrame);

void BM_AnimatorStep(benchmark::State& state) {
    Animator* anim = walking_player()->GetComponent<Animator>();
    for (auto _ : state) anim->Update(kDt);
    Input::Reset();
    World::reset();
}
BENCHMARK(BM_AnimatorStep);

} // namespace

BENCHMARK_MAIN();
