/*
 * Hands a world scene's walkable triangles to the engine's navigation. The layout's sidewalk and
 * road lists are merged into one geometry, each under its own area number, and a surface component
 * on the scene's root carries it.
 */
#include "content/world/WorldNav.h"

#include <array>
#include <memory>

#include "content/world/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"

namespace world {

namespace {

void append(engine::NavGeometry& g, const TriangleList& list, int area) {
    std::vector<int> tris(list.indices.begin(), list.indices.end());
    g.add(list.vertices, tris, area);
}

// Built once per scene and shared by every load of it.
std::shared_ptr<const engine::NavGeometry> geometry_of(WorldScene scene) {
    static std::array<std::shared_ptr<const engine::NavGeometry>, size_t(WorldScene::Count)> built;
    auto& g = built[size_t(scene)];
    // The first request for a scene fills its slot and later ones get the same pointer, so a
    // change to the layout after that would not reach it.
    if (!g) {
        auto fresh = std::make_shared<engine::NavGeometry>();
        const NavGeometry& nav = layout().pieces(scene).nav;
        append(*fresh, nav.sidewalk, kSideWalkNavArea);
        append(*fresh, nav.road, kRoadNavArea);
        g = std::move(fresh);
    }
    return g;
}

} // namespace

void register_nav_areas() {
    engine::NavMesh::SetAreaName(kRoadNavArea, "Road");
    engine::NavMesh::SetAreaName(kSideWalkNavArea, "SideWalk");
}

void add_nav_surface(engine::GameObject* root, WorldScene scene) {
    register_nav_areas();
    auto g = geometry_of(scene);
    // A scene without sidewalk or road triangles gets no component.
    if (g->empty()) return;
    root->AddComponent<engine::NavMeshSurface>()->set_geometry(std::move(g));
}

} // namespace world
