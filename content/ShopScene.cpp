#include "content/Scenes.h"

#include "engine/core/GameObject.h"

namespace content {

void build_shop_scene() { engine::GameObject::Create("Shop"); }

} // namespace content
