/*
 * Turns the precomputed layout into live game objects. A scene build creates a root, puts each box
 * and mesh piece under a named group object, then adds the navigation surface to the root. The
 * base scene takes the same path and then gains the sun, the spawn point and the zone bounds. The
 * additive scenes are registered as builders that also pass their root to the traffic bikes.
 */
#include "content/world/WorldScenes.h"

#include <map>
#include <string>

#include "content/TrafficBikes.h"
#include "content/world/WorldLayers.h"
#include "content/world/WorldNav.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace world {

using engine::GameObject;
using engine::Transform;

namespace {

// Created on first use and shared by the visible boxes, so a box's size must come from its
// transform and never from the mesh.
std::shared_ptr<const engine::MeshData> unit_box() {
    static const auto box = std::make_shared<const engine::MeshData>(engine::MeshData::box({1, 1, 1}));
    return box;
}

void add_box(const BoxPiece& p, Transform* parent) {
    GameObject* o = GameObject::Create(p.name, parent);
    o->layer = p.layer;
    o->tag = p.tag;
    Transform* t = o->transform();
    t->set_position(p.center);
    t->set_rotation(p.rotation);
    t->set_localScale(p.size);  // a unit box scaled: one shared mesh, and the collider follows the scale
    if (p.collider) o->AddComponent<engine::BoxCollider>();
    if (p.visible) {
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = unit_box();
        r->color = p.color;
    }
}

void add_mesh(const MeshPiece& p, Transform* parent) {
    GameObject* o = GameObject::Create(p.name, parent);
    o->layer = p.layer;
    o->tag = p.tag;
    o->transform()->set_position(p.position);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = p.mesh;
    r->color = p.color;
    r->drawDistance = p.drawDistance;
    if (p.collider) {
        auto* c = o->AddComponent<engine::MeshCollider>();
        // The collider gets its own copy of the mesh in its own element types; indices go from
        // unsigned to int, so they must fit in an int.
        for (const glm::vec3& v : p.mesh->positions) c->vertices.push_back({v.x, v.y, v.z});
        for (std::uint32_t i : p.mesh->indices) c->triangles.push_back(int(i));
    }
}

GameObject* make_object(std::string name, const Pose& pose, Transform* parent) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->transform()->set_position(pose.position);
    o->transform()->set_rotation(pose.rotation);
    return o;
}

} // namespace

GameObject* build_world_scene(WorldScene scene) {
    register_layer_names();
    const ScenePieces& pieces = layout().pieces(scene);
    std::string_view name = scene_name(scene);
    GameObject* root = GameObject::Create(name.empty() ? "World" : std::string(name));
    std::map<std::string, Transform*> groups;
    // Groups are made on first request and reused by name within this build: boxes and meshes
    // naming the same group share one parent, and a group without pieces is never created.
    auto group = [&](const std::string& g) {
        auto it = groups.find(g);
        if (it != groups.end()) return it->second;
        Transform* t = GameObject::Create(g, root->transform())->transform();
        groups.emplace(g, t);
        return t;
    };
    for (const BoxPiece& p : pieces.boxes) add_box(p, group(p.group));
    for (const MeshPiece& p : pieces.meshes) add_mesh(p, group(p.group));
    add_nav_surface(root, scene);
    return root;
}

void build_game_world_base() {
    const CityLayout& world = layout();
    GameObject* root = build_world_scene(WorldScene::Base);
    GameObject* sun = GameObject::Create("Sun", root->transform());
    sun->transform()->set_eulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1};
    make_object("Player Spawn", world.playerSpawn(), root->transform());
    // The bounds get no parent, unlike the sun and the spawn point, so they neither move with the
    // root nor go away with it.
    make_object("bigCityBound", world.bigCityBound(), nullptr);
    make_object("smallCityBound", world.smallCityBound(), nullptr);
}

Pose player_spawn() { return layout().playerSpawn(); }

void register_scenes() {
    register_layer_names();
    // Base is left out because build_game_world_base builds it directly. The lambda copies s,
    // since the loop variable is gone by the time a scene is loaded.
    for (WorldScene s : {WorldScene::BigCity1, WorldScene::BigCity2, WorldScene::SmallCity1, WorldScene::SmallCity2,
                         WorldScene::Mountain})
        engine::SceneManager::Register(scene_build_index(s), std::string(scene_name(s)),
                                       [s] { content::build_traffic_bikes(s, build_world_scene(s)); });
}

} // namespace world
