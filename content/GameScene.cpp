#include "content/Scenes.h"

#include "engine/core/GameObject.h"

namespace content {

void build_game_scene() { engine::GameObject::Create("Player"); }

} // namespace content
