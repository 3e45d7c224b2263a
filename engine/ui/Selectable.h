#pragma once
// The base of widgets the pointer operates (button, toggle, slider, scrollbar): interactable and reachable.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    // Reachable by the pointer: active, enabled, interactable (also through its groups), its canvases enabled,
    // and not covered by a visible blocking group of a canvas drawn above it.
    bool IsInteractable() const;
    // Where a screen point lies along the widget's rectangle, 0..1 (left to right, or bottom to top).
    float PointerFraction(Vector2 screen, bool vertical) const;
    // The nearest selectable of type T on an object or above it (a cool-down image finds its button).
    template <class T>
    static T* InParents(const GameObject& obj) { return obj.GetComponentInParent<T>(); }
};

} // namespace engine
