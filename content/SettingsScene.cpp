#include "content/Scenes.h"

#include "engine/core/GameObject.h"

namespace content {

void build_settings_scene() { engine::GameObject::Create("Settings"); }

} // namespace content
