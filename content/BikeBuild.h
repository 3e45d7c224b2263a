#pragma once
// The player's motorbike: the "Motorbike" of the vehicle table in simple shapes, and one parked beside the cars
// ahead of the spawn.
#include "engine/core/Template.h"

namespace engine {
class GameObject;
}

namespace content {

engine::Template motorbike_template();

// The rider's animation on the player, the motorbike as the fourth vehicle of `Player_Stats`, and one parked by
// the road ahead of the spawn.
void build_bikes(engine::GameObject* player);

} // namespace content
