#pragma once
// The world's navigation: its named areas and the walkable surface each world scene brings to the mesh.
#include "content/world/WorldScene.h"

namespace engine {
class GameObject;
}

namespace world {

constexpr int kRoadNavArea = 3;
constexpr int kSideWalkNavArea = 4;

// Idempotent: names the areas "Road" and "SideWalk".
void register_nav_areas();
// Puts the scene's sidewalks and roads on the navigation mesh while `root` lives.
void add_nav_surface(engine::GameObject* root, WorldScene scene);

} // namespace world
