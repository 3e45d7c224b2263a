#pragma once
// The pickups a dead pedestrian may leave: money first, then a medical kit, a stamina drink and a repair kit.
#include <vector>

#include "engine/core/Template.h"

namespace content {

// Each a spinning, bobbing shape over a trigger, tagged "reward".
std::vector<engine::Template> reward_templates();

} // namespace content
