#pragma once
// What a shot or a blast does to what it meets: an NPC's health, a vehicle's, the player's.
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace combat {

// A bullet or blast on an NPC; false when the object carries no health.
bool DamageNpc(engine::GameObject* npc, float amount, engine::Vector3 hit);

} // namespace combat
