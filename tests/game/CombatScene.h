/*
 * Builds a playable combat scene in code and gives tests direct pointers to its main parts. SetUp
 * only resets saved data, input and the random seed; a test calls build() itself, after setting
 * the two switches that build() reads. From then on frames advance the world, and unless stepInput
 * is off a hook begins each frame's input step, so posted keys reach the controllers. TearDown
 * undoes the global changes and also copes with a test that never called build().
 */
#pragma once
// The player of the game scene with its combat build over a flat ground: the on-foot figure, the weapon wheel's
// thirteen segments, the combat controller with its guns, HUD, rigs and templates, the camera and its shake.
#include <functional>
#include <string>

#include "SoundTestScene.h"
#include "content/DataTables.h"
#include "content/HealthBuild.h"
#include "content/NpcTemplate.h"
#include "content/PlayerBuild.h"
#include "content/PlayerCombat.h"
#include "content/SoundBanks.h"
#include "content/UiBuild.h"
#include "content/WeaponWheelBuild.h"
#include "content/world/WorldLayers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/combat/Gun.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/combat/Weapon_Wheel.h"
#include "game/frame/Player_Stats.h"
#include "game/player/Player_Health.h"
#include "game/player/ThirdPersonController.h"
#include "game/population/AIManager.h"
#include "tests/game/WheelSegments.h"
#include "game/player/VircamShake.h"

struct CombatScene : SoundTestScene {
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* hud = nullptr;
    Player_Stats* stats = nullptr;
    Shooter_Controller_3rd_Person* tps = nullptr;
    ThirdPersonController* tpc = nullptr;
    Weapon_Wheel* wheel = nullptr;
    // Negative means no hook was added, either because build() did not run or because stepInput
    // was off.
    int input_hook = -1;
    // Read once in build(), so set it before that call. CombatWindowTest turns it off because its
    // step() calls Input::BeginFrame itself.
    bool stepInput = true;   // off where a window's events drive the input step
    bool contentWheel = false;   // the game's own wheel build instead of bare segments

    void SetUp() override {
        SoundTestScene::SetUp();
        engine::SaveFile::reload();
        engine::Input::Reset();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(1);
        // The static pointer may still name the player of an earlier test, so it is cleared before
        // a new one is built.
        Player_Stats::Instance = nullptr;
    }
    void TearDown() override {
        if (input_hook >= 0) engine::World::get().remove_hook(input_hook);
        engine::Input::Reset();
        // Time scale is global, so a test that slows or stops time would otherwise pass that on to
        // the next.
        engine::Time::timeScale = 1;
        engine::Physics::ResetSettings();
        SoundTestScene::TearDown();
    }

    // Everything is made between begin_build and end_build, so links such as stats->weapon_Wheel
    // and the weapon table are in place when the build ends.
    void build() {
        using namespace engine;
        World::get().begin_build();
        content::build_sound_hub();
        GameObject::Create("AIManager")->AddComponent<AIManager>();
        GameObject* g = GameObject::Create("Ground");
        g->layer = world::kGroundLayer;
        // The box is 1 high and centred at -0.5, so its top lies exactly at y = 0.
        g->transform()->set_position({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {200, 1, 200};
        camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        camera->AddComponent<VircamShake>();
        hud = content::make_canvas("HUD", 10);
        GameObject::Create("Player_UI", hud->transform());
        player = GameObject::Create("Player");
        player->tag = "Player";
        stats = player->AddComponent<Player_Stats>();
        stats->Weapons = content::weapon_table();
        if (contentWheel) {
            wheel = content::build_weapon_wheel(hud, stats);
        } else {
            wheel = GameObject::Create("Weapon_Wheel", hud->transform())->AddComponent<Weapon_Wheel>();
            add_wheel_segments(wheel);
        }
        wheel->gameObject()->SetActive(false);   // the ring is closed
        stats->weapon_Wheel = wheel;
        tpc = player->AddComponent<ThirdPersonController>();
        tps = player->AddComponent<Shooter_Controller_3rd_Person>();
        // These builders receive the player with its stats, movement and combat components already
        // added, so keep the AddComponent calls above them.
        content::build_player_on_foot(player);
        content::build_player_health(hud, player);
        content::build_player_combat(hud, player, camera);
        // The wheel's controls come last, once the player's combat parts exist.
        if (contentWheel) content::build_weapon_wheel_controls(hud, player);
        World::get().end_build();
        if (stepInput) input_hook = World::get().add_hook(FramePhase::Input, [] { Input::BeginFrame(); });
        // A few frames let the new scene settle; sounds played meanwhile are then dropped, so
        // tests count only their own.
        frames(3);
        forget_played();
    }

    // Can be null for an id without a gun, so loops over ids check the result first.
    Gun* gun(int id) const { return tps->GunAt(id); }

    // A pedestrian-sized body tagged "Enemy" on the NPC layer.
    static engine::GameObject* enemy(engine::Vector3 at, bool trigger = false) {
        using namespace engine;
        GameObject* o = GameObject::Create("Enemy");
        o->tag = "Enemy";
        o->layer = content::kNPCLayer;
        o->transform()->set_position(at);
        auto* c = o->AddComponent<CapsuleCollider>();
        // With height 1.8 and centre 0.9 the capsule runs from 0 to 1.8 above the object's origin,
        // so `at` is where the feet stand.
        c->center = {0, 0.9f, 0};
        c->radius = 0.3f;
        c->height = 1.8f;
        c->isTrigger = trigger;
        // Kinematic, so the body stays where it is put, even in mid-air ahead of the camera.
        o->AddComponent<Rigidbody>()->isKinematic = true;
        return o;
    }
    static bool frames_until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            // Tested before each frame, so a condition that already holds costs no frame; the last
            // return checks the outcome of the final one.
            if (done()) return true;
            frames(1);
        }
        return done();
    }
};
