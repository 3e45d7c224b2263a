#pragma once
// The pedestrian template of the population: a humanoid figure on the navigation mesh.
#include "engine/core/Template.h"
#include "engine/math/Color.h"

namespace content {

constexpr int kNPCLayer = 14;

// Capsule collider, kinematic rigid body and agent on the root (tagged "Enemy", on the NPC layer), a drawn body
// and the humanoid skeleton's bones under "Model". Health, behaviour and animation come on top of it.
engine::Template npc_template(const char* name, engine::Color shirt);

} // namespace content
