#pragma once
// A street of sidewalks either side of a road on the navigation mesh, the audio hub, the manager and a player,
// and pedestrians from the real templates standing on it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SoundTestScene.h"
#include "content/NpcTemplate.h"
#include "content/SoundBanks.h"
#include "content/world/WorldNav.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Pedestrian.h"

struct NpcTestScene : SoundTestScene {
    engine::GameObject* player = nullptr;
    AIManager* ai = nullptr;

    static void quad(engine::NavGeometry& g, float x0, float x1, float z0, float z1, float y, int area) {
        g.add({{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}, {0, 1, 2, 0, 2, 3}, area);
    }
    // Sidewalks z 0-3 and 13-16 either side of a road, from x = -length to length.
    static std::shared_ptr<engine::NavGeometry> street(float length) {
        auto g = std::make_shared<engine::NavGeometry>();
        quad(*g, -length, length, 0, 3, 0.15f, world::kSideWalkNavArea);
        quad(*g, -length, length, 3, 13, 0, world::kRoadNavArea);
        quad(*g, -length, length, 13, 16, 0.15f, world::kSideWalkNavArea);
        return g;
    }

    void SetUp() override {
        SoundTestScene::SetUp();
        engine::Random::InitState(7);
        engine::Log::clear();
        AIManager::Instance = nullptr;
    }

    // The scene, with the street `length` either way of the player at the origin's sidewalk.
    // `extra` adds to the scene before it wakes.
    void make(float length = 60, const std::function<void()>& extra = nullptr) {
        engine::World::get().begin_build();
        world::register_nav_areas();
        content::build_sound_hub();
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform()->set_position({0, -0.5f, 8});
        ground->AddComponent<engine::BoxCollider>()->size = {2 * length, 1, 16};
        engine::GameObject::Create("Street")->AddComponent<engine::NavMeshSurface>()->set_geometry(street(length));
        player = engine::GameObject::Create("Player");
        player->tag = "Player";
        player->transform()->set_position({0, 0.15f, 1.5f});
        ai = engine::GameObject::Create("AIManager")->AddComponent<AIManager>();
        ai->player = player->transform();
        ai->generateNPC = false;
        ai->intro_On = false;
        if (extra) extra();
        engine::World::get().end_build();
        frames(2);
        forget_played();
    }

    // A pedestrian of the real template standing on the sidewalk at `x`; `setup` runs before its first frame.
    AI_Health* npc(float x, float walkType = 0, const std::function<void(AI_Health*)>& setup = nullptr) {
        engine::GameObject* go =
            engine::Instantiate(content::npc_template("NPC", engine::Color::white(), walkType), {x, 0.15f, 1.5f},
                                engine::Quaternion::identity());
        AI_Health* h = go->GetComponent<AI_Health>();
        if (setup) setup(h);
        frames(1);
        return h;
    }
};
