/*
 * Clamps and snaps a position, then moves the handle's anchors to show it. Pointer events go
 * through drag_to to set_value, which notifies only if the snapped value differs from the old one.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Scrollbar::SetValueWithoutNotify(float v) {
    v = std::clamp(v, 0.f, 1.f);
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    value_ = v;
    show();
}

void Scrollbar::set_value(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.invoke(value_);
}

void Scrollbar::drag_to(Vector2 screen) {
    if (!IsInteractable()) return;
    float s = std::clamp(size, 0.f, 1.f);
    float t = PointerFraction(screen, direction == Direction::BottomToTop);
    // Centres the handle on the pointer: with s 0.2, t 0.3 gives 0.2 / 0.8 = 0.25. A handle
    // filling the track has no travel, so the value is 0.
    set_value(s >= 1 ? 0 : (t - s / 2) / (1 - s));
}

void Scrollbar::show() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    float s = std::clamp(size, 0.f, 1.f);
    int axis = direction == Direction::BottomToTop ? 1 : 0;
    h->anchorMin[axis] = value_ * (1 - s);
    h->anchorMax[axis] = h->anchorMin[axis] + s;
}

} // namespace engine
