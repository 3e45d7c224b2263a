#pragma once
// The game scene's registry and pedestrian population: the AIManager object with its templates and effects.
namespace engine {
class GameObject;
}

namespace content {

void build_population(engine::GameObject* player);

} // namespace content
