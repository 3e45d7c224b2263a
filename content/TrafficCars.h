#pragma once
// The traffic car templates: drawn cars with lamps, AIVehicle, a body on four wheel colliders and a set-up
// TrafficCar left switched off for the spawner to start.
#include <vector>

#include "engine/core/Template.h"

namespace content {

std::vector<engine::Template> traffic_car_templates();

} // namespace content
