/*
 * Each late update blends the glass colour from `offColor` to `onColor` by the light's intensity
 * as a share of `fullIntensity`.
 */
#include "engine/render/Lamp.h"

#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

float Lamp::glow() const {
    // Testing `fullIntensity` here also keeps the division below from dividing by zero.
    if (!light || !light->isActiveAndEnabled() || fullIntensity <= 0) return 0;
    return Mathf::Clamp01(light->intensity / fullIntensity);
}

void Lamp::LateUpdate() {
    if (glass) glass->color = Color::Lerp(offColor, onColor, glow());
}

} // namespace engine
