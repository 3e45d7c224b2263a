/*
 * Makes the one object that carries the AIManager and fills in its fields before returning. Global
 * setup comes first: the navigation areas, the name of the NPC layer and the directory of the
 * navmesh cache. The manager then gets its templates, city bounds, hit effects and per-surface
 * sounds and dust. Hit effects are ready-made children of its object, while vehicle smoke is a
 * template whose particle system is built anew for each instance.
 */
#include "content/Population.h"

#include "content/NpcTemplate.h"
#include "content/RewardPickups.h"
#include "content/world/WorldNav.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/DataDir.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace content {

namespace {

// Sets the system up under `parent` but does not play it, unlike the smoke template below, which
// starts itself.
Ref<ParticleSystem> effect(GameObject* parent, const char* name, Color color) {
    auto* ps = GameObject::Create(name, parent->transform())->AddComponent<ParticleSystem>();
    ps->startColor = color;
    ps->duration = 0.5f;
    return ps;
}

AIManager::HitGround ground(const char* tag, bool grounded, const char* brake, const char* roll, Color dust) {
    AIManager::HitGround g;
    g.tag = tag;
    g.grounded = grounded;
    g.brakeSound = Audio::clips().get(brake);
    g.groundSound = Audio::clips().get(roll);
    g.brakeColor = dust;
    return g;
}

} // namespace

// `player` must not be null, as its transform is read here.
void build_population(GameObject* player) {
    world::register_nav_areas();
    LayerMask::SetLayerName(kNPCLayer, "NPC");
    // Both halves of a city together take most of a second to build: keep the tiles for the next run.
    NavMesh::SetCacheDirectory(DataDir::get() / "navcache");

    GameObject* obj = GameObject::Create("AIManager");
    auto* ai = obj->AddComponent<AIManager>();
    ai->player = player->transform();
    // One name for both: the console finds "a pedestrian" whichever was drawn.
    ai->NPC_Prefabs = {npc_template("NPC_Pedestrian", Color::rgba8(170, 60, 60), 0),
                       npc_template("NPC_Pedestrian", Color::rgba8(60, 140, 90), 1)};
    // The field takes a bit mask, not a layer number: layer 3, for example, would be 8.
    ai->Check_ResSpawn_Layer = 1 << kNPCLayer;
    ai->Rewards = reward_templates();
    // Gives null when the scene holds no object of that name, so the bounds must exist before this
    // runs to be found.
    auto bound = [](const char* name) -> Transform* {
        GameObject* o = GameObject::Find(name);
        return o ? o->transform() : nullptr;
    };
    ai->bigCityBound = bound("bigCityBound");
    ai->smallCityBound = bound("smallCityBound");

    ai->vehicle_hitEffect = effect(obj, "vehicle_hitEffect", Color::rgba8(255, 210, 120));
    ai->bloodEffect = effect(obj, "bloodEffect", Color::rgba8(150, 10, 10));
    ai->ai_bloodEffect = effect(obj, "ai_bloodEffect", Color::rgba8(150, 10, 10));
    ai->ground_bloodEffect = effect(obj, "ground_bloodEffect", Color::rgba8(110, 5, 5));
    ai->ai_Vehicle_hitEffect = effect(obj, "ai_Vehicle_hitEffect", Color::rgba8(255, 230, 160));
    ai->Vehicle_Smoke_Effect = Template{"Vehicle_Smoke_Effect", [](GameObject& o) {
        auto* ps = o.AddComponent<ParticleSystem>();
        ps->startColor = Color::rgba8(60, 60, 60);
        ps->loop = true;
        ps->duration = 1;
        ps->emission.rateOverTime = 25;
        ps->Play();
    }};

    ai->hitGround = {ground("street", false, "tyre_skid_loop", "road_roll_loop", Color::rgba8(200, 200, 200)),
                     ground("grass", true, "tyre_skid_loop", "road_roll_loop", Color::rgba8(150, 120, 80))};
}

} // namespace content
