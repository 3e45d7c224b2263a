#pragma once
// The loaded scenes, objects and reflected fields as JSON (the console's dump).
#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

namespace engine {

nlohmann::json dump_component_json(Component& c);
nlohmann::json dump_world_json();

} // namespace engine
