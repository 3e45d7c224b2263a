/*
 * Works out the scale from reference units to screen pixels and installs the event system when a
 * canvas awakes.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0)
        return 1;
    // Blending logarithms treats doubling and halving alike: width ratio 2, height ratio 1 and a
    // match of 0.5 give 2^0.5, about 1.41.
    float w = std::log2(float(Screen::width) / referenceResolution.x);
    float h = std::log2(float(Screen::height) / referenceResolution.y);
    float m = matchWidthOrHeight < 0 ? 0 : matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight;
    return std::exp2(w + (h - w) * m);
}

Canvas* Canvas::Of(const GameObject& obj) { return obj.GetComponentInParent<Canvas>(); }

void Canvas::Awake() { EventSystem::Install(); }

} // namespace engine
