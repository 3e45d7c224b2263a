// Combat's cost: a frame of the player's combat build with 0, 50 and 200 shot trails in flight (each frame one
// shot leaves, and each trail flies for as many frames as there are trails), and one blast among 15 and 60 NPCs
// inside its sphere.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/DataTables.h"
#include "content/NpcTemplate.h"
#include "content/PlayerBuild.h"
#include "content/PlayerCombat.h"
#include "content/UiBuild.h"
#include "content/world/WorldLayers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/combat/Gun.h"
#include "game/combat/Projectile.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/combat/Weapon_Wheel.h"
#include "game/frame/Player_Stats.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/VircamShake.h"
#include "game/population/AI_Health.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// A trail flies for half its renderer's time at the default progress end.
constexpr float kFlightShare = 0.5f;

// Builds a flat world with a camera, a HUD, a weapon wheel and an armed player, and returns the
// player's shooter controller. It resets the World first, so pointers from an earlier call must
// not be used after it.
Shooter_Controller_3rd_Person* combat_player() {
    Log::set_enabled(false);
    World::reset();
    Input::Reset();
    // Everything up to end_build is made as one build: the wheel has its segments, and the stats
    // have the wheel and weapon table, before the first frame runs.
    World::get().begin_build();
    GameObject* ground = GameObject::Create("Ground");
    ground->layer = world::kGroundLayer;
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    camera->AddComponent<VircamShake>();
    GameObject* hud = content::make_canvas("HUD", 10);
    GameObject::Create("Player_UI", hud->transform());
    GameObject* player = GameObject::Create("Player");
    auto* stats = player->AddComponent<Player_Stats>();
    stats->Weapons = content::weapon_table();
    GameObject* ring = GameObject::Create("Weapon_Wheel", hud->transform());
    auto* wheel = ring->AddComponent<Weapon_Wheel>();
    // Thirteen segments, ids 0 to 12, are added in id order, so that a place in the wheel's list
    // matches a weapon id. Each has an Image, a Button and the two named children, Icon made
    // before Unlocked.
    for (int id = 0; id <= 12; ++id) {
        GameObject* seg = GameObject::Create("Segment", ring->transform());
        wheel->Weapon.emplace_back(seg->AddComponent<Image>());
        seg->AddComponent<Button>();
        GameObject::Create("Icon", seg->transform());
        GameObject::Create("Unlocked", seg->transform());
    }
    ring->SetActive(false);
    stats->weapon_Wheel = wheel;
    player->AddComponent<ThirdPersonController>();
    auto* tps = player->AddComponent<Shooter_Controller_3rd_Person>();
    // The two build calls come after the player's controllers and the HUD's children, since they
    // are handed these objects to complete.
    content::build_player_on_foot(player);
    content::build_player_combat(hud, player, camera);
    World::get().end_build();
    // Ten frames pass before slot 0 is equipped, so the wheel acts on a world that is already
    // running.
    for (int i = 0; i < 10; ++i) World::get().frame(kDt);
    wheel->Set_Equip(0);
    return tps;
}

void BM_CombatFrameWithTrails(benchmark::State& state) {
    Shooter_Controller_3rd_Person* tps = combat_player();
    const int trails = int(state.range(0));
    Gun* pistol = tps->GunAt(0);
    // Trails that fly `trails` frames: with one shot a frame, that many are in the air at once.
    const Template plain = tps->trail_Prefab;
    // With 50 trails this is 50 / 60 / 0.5 = 1.67 s; a trail flies for half of that, 0.83 s, which
    // is 50 frames. With 0 trails it is 0, and the wrapper below leaves the renderer's time alone.
    const float life = float(trails) * kDt / kFlightShare;
    // `plain` is a copy taken before the field is replaced, so the wrapper calls the former build
    // function and not itself.
    tps->trail_Prefab = Template{plain.name, [plain, life](GameObject& root) {
                                     plain.build(root);
                                     if (auto* t = root.GetComponent<TrailRenderer>(); t && life > 0) t->time = life;
                                 }};
    // The clip is refilled before each shot so that it never runs dry during the loop. With 0
    // trails nothing is fired, which gives the bare frame to compare against.
    auto frame = [&] {
        if (trails > 0) {
            pistol->current_Clip = 30;
            tps->shoot = true;
        }
        World::get().frame(kDt);
    };
    // Runs until the first trails have reached the end of their flight, 202 frames for 200 trails.
    // From then on about as many end as begin, and the timed frames carry a steady load.
    for (int i = 0; i < trails + 2; ++i) frame();
    for (auto _ : state) frame();
    state.counters["trails"] = trails;
    // Counted in the world itself, before the reset, to set beside the number asked for.
    state.counters["trailObjects"] = double(World::get().find_all<TrailRenderer>().size());
    World::reset();
}
BENCHMARK(BM_CombatFrameWithTrails)->Arg(0)->Arg(50)->Arg(200);

void BM_BlastAmongNpcs(benchmark::State& state) {
    Shooter_Controller_3rd_Person* tps = combat_player();
    const int count = int(state.range(0));
    std::vector<AI_Health*> npcs;
    World::get().begin_build();
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("NPC");
        o->tag = "Enemy";
        o->layer = content::kNPCLayer;
        // Rings round the blast, all inside its radius.
        const float a = 6.2831853f * float(i) / float(count);
        // The distance goes through 1, 2.17, 3.33 and 4.5 as i % 4 goes from 0 to 3. For i = 5 of
        // 15 the angle is 120 degrees and r is 2.17, which puts the NPC at about x = 28.9, z =
        // 31.9.
        const float r = 1 + 3.5f * float(i % 4) / 3;
        o->transform()->set_position({30 + r * std::cos(a), 0, 30 + r * std::sin(a)});
        auto* c = o->AddComponent<CapsuleCollider>();
        // Half the height of 1.8, so the capsule stands with its foot at the object's origin, on
        // the ground.
        c->center = {0, 0.9f, 0};
        c->radius = 0.3f;
        c->height = 1.8f;
        // Kinematic, so that the blast does not push the NPCs away and each repetition finds them
        // in the same places.
        o->AddComponent<Rigidbody>()->isKinematic = true;
        auto* h = o->AddComponent<AI_Health>();
        // Hit but never killed: a death would start a rebirth for every repetition.
        h->MaxHealth = 1e12f;
        npcs.push_back(h);
    }
    World::get().end_build();
    World::get().frame(kDt);
    const Template grenade = tps->GunAt(5)->projectile;
    for (auto _ : state) {
        state.PauseTiming();
        // Health is restored outside the timing, so damage does not add up over the repetitions.
        for (AI_Health* h : npcs) h->currentHealth = h->MaxHealth;
        // Each repetition needs a new grenade, placed at the centre of the rings; making it is not
        // timed.
        auto* p = Instantiate(grenade, {30, 0.3f, 30}, Quaternion::identity())->GetComponent<Projectile>();
        state.ResumeTiming();
        // The blast is set off directly, without waiting for a fuse or a hit. The frame after it
        // is timed too, so the result is the blast plus one whole frame.
        p->Explode();
        World::get().frame(kDt);
    }
    state.counters["npcs"] = count;
    World::reset();
}
BENCHMARK(BM_BlastAmongNpcs)->Arg(15)->Arg(60);

} // namespace

BENCHMARK_MAIN();
