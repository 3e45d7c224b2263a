// The on-foot player who gets into vehicles, shared by the car and motorbike get-in tests: the manager, the
// control hub with its get-in button, the player's capsule, components hub and DriveVehicle.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Button.h"
#include "game/player/CharacterComponents.h"
#include "game/player/DriveVehicle.h"
#include "game/population/AIManager.h"
#include "game/vehicles/GameControl.h"

// Builds the on-foot half of a get-in scene and supplies the steps a test drives it with. A
// derived SetUp() calls reset_world(), opens the build, calls make_driver() and adds its own
// vehicle; after that hold_F() sets the input and frames() moves time on. TearDown() clears the
// same global state again.
struct DriveTestScene : ::testing::Test {
    static constexpr int kPlayerLayer = 12;

    AIManager* ai = nullptr;
    GameControl* gc = nullptr;
    engine::GameObject* player = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    CharacterComponents* hub = nullptr;
    DriveVehicle* drive = nullptr;

    // Call inside the scene build.
    void make_driver(engine::Vector3 at) {
        using namespace engine;
        ai = GameObject::Create("AIManager")->AddComponent<AIManager>();
        ai->intro_On = true;
        gc = GameObject::Create("GameControl")->AddComponent<GameControl>();
        gc->getInVehicle = GameObject::Create("GetIn_Button");
        gc->getInVehicle->SetActive(false);

        player = GameObject::Create("Player");
        player->layer = kPlayerLayer;
        player->transform()->set_position(at);
        capsule = player->AddComponent<CapsuleCollider>();
        hub = player->AddComponent<CharacterComponents>();
        hub->myCollider = capsule;
        drive = player->AddComponent<DriveVehicle>();
        drive->characterComponents = hub;
        drive->repair_Kit = GameObject::Create("Repair")->AddComponent<Button>();
        ai->player = player->transform();
    }
    static void reset_world() {
        // Key state and GameControl's inputs are not part of the world, so they need resets of
        // their own.
        engine::World::reset();
        engine::Input::Reset();
        GameControl::ResetInputs();
    }
    void TearDown() override {
        GameControl::ResetInputs();
        engine::Input::Reset();
        engine::World::reset();
    }
    void frames(int n) {
        // A step is 0.02 seconds, so 50 frames make one second.
        for (int i = 0; i < n; ++i) engine::World::get().frame(0.02f);
    }
    void hold_F(bool down) {
        engine::Input::PostKey("F", down);
        // Makes the posted key readable at once, so a direct OnTriggerStay() call sees it without
        // a world frame. F stays down until hold_F(false).
        engine::Input::BeginFrame();
    }
};
