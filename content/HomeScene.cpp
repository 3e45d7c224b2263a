#include "content/Scenes.h"

#include "content/KeptObjects.h"

namespace content {

void build_home_scene() { build_kept_objects(); }

} // namespace content
