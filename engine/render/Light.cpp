/*
 * Finds the sun by a fresh scan of the world's lights on each call, keeping no pointer between
 * calls.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"

namespace engine {

Light* Light::sun() {
    for (Light* l : World::get().find_all<Light>())
        if (l->type == Type::Directional && l->isActiveAndEnabled()) return l;
    return nullptr;
}

} // namespace engine
