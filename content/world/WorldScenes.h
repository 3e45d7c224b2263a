#pragma once
// The world's scenes: the part the game scene builds itself, and the additive city halves and mountain.
#include "content/world/CityLayout.h"

namespace engine {
class GameObject;
}

namespace world {

// Registers "Big City 1", "Big City 2", "Small City 1", "Small City 2" and "Mountain" (build indices 10-14).
void register_scenes();

// The always-present world of the game scene: sun, ocean, beaches, bridge, the ground under the spawn,
// the player's spawn point and the zone bounds "bigCityBound" and "smallCityBound".
void build_game_world_base();

// Where the player starts, on a sidewalk of the big city.
Pose player_spawn();

// Builds one world scene's pieces under a root object named after the scene (the base's root is "World").
engine::GameObject* build_world_scene(WorldScene scene);

} // namespace world
