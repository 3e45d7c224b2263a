#pragma once
// The traffic motorbikes of a city scene: each rides the lanes around one block of the big city.
#include "content/world/WorldScene.h"

namespace engine {
class GameObject;
}

namespace content {

// Adds the scene's bikes and their loops under `root`; the small cities, the ocean and the mountain get none.
void build_traffic_bikes(world::WorldScene scene, engine::GameObject* root);

} // namespace content
