#pragma once
// A small walkable world for the navigation tests: two sidewalks on either side of a road, crossing a tile
// border at x = 0, and a sidewalk island far off that no path reaches.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"

namespace navtest {

constexpr int kRoad = 3;
constexpr int kSideWalk = 4;
constexpr float kCurb = 0.15f;

inline void quad(engine::NavGeometry& g, float x0, float x1, float z0, float z1, float y, int area) {
    g.add({{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}, {0, 1, 2, 0, 2, 3}, area);
}

// South sidewalk z 0-3, road z 3-13, north sidewalk z 13-16, all from x = -30 to 30.
inline std::shared_ptr<engine::NavGeometry> street() {
    auto g = std::make_shared<engine::NavGeometry>();
    quad(*g, -30, 30, 0, 3, kCurb, kSideWalk);
    quad(*g, -30, 30, 3, 13, 0, kRoad);
    quad(*g, -30, 30, 13, 16, kCurb, kSideWalk);
    return g;
}

// A sidewalk square nobody can walk to.
inline std::shared_ptr<engine::NavGeometry> island() {
    auto g = std::make_shared<engine::NavGeometry>();
    quad(*g, 50, 60, 50, 60, kCurb, kSideWalk);
    return g;
}

inline engine::GameObject* add_surface(const char* name, std::shared_ptr<engine::NavGeometry> g) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->AddComponent<engine::NavMeshSurface>()->set_geometry(std::move(g));
    return o;
}

inline void name_areas() {
    engine::NavMesh::SetAreaName(kRoad, "Road");
    engine::NavMesh::SetAreaName(kSideWalk, "SideWalk");
}

inline void frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::get().frame(1.0f / 60);
}

} // namespace navtest
