#pragma once
// The pedestrian template of the population: a humanoid figure on the navigation mesh.
#include <functional>

#include "content/Figure.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"

namespace content {

constexpr int kNPCLayer = 14;

// Capsule collider, kinematic rigid body and agent on the root (tagged "Enemy", on the NPC layer), a drawn body,
// the humanoid skeleton's bones under "Model", health (dropping a reward at death) and the pedestrian behaviour.
// `walkType` 0 is a man's voice and walk, any other a woman's.
// Each person built from it is dressed by crowd_look in this shirt.
engine::Template npc_template(const char* name, engine::Color shirt, float walkType);
// Dressed by `dress` with the count of people this template has built before.
engine::Template npc_template(const char* name, std::function<FigureLook(int)> dress, float walkType);

} // namespace content
