/*
 * Keeps a value within its range and mirrors it onto the fill and handle anchors. A drag becomes a
 * fraction of the track, is flipped for reversed directions, and reaches set_value, which notifies
 * only on a real change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
bool vertical(Slider::Direction d) { return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom; }
} // namespace

float Slider::clamped(float v) const {
    // The bounds may be given in either order, but std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = clamped(v);
    show();
}

void Slider::set_value(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also holds for a descending range: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::set_normalizedValue(float t) { set_value(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f)); }

void Slider::drag_to(Vector2 screen) {
    if (!IsInteractable()) return;
    float t = PointerFraction(screen, vertical(direction));
    set_normalizedValue(reversed(direction) ? 1 - t : t);
}

void Slider::show() {
    float t = normalizedValue();
    int axis = vertical(direction) ? 1 : 0;
    if (RectTransform* f = fillRect.get()) {
        // The fill grows from the end where the value is lowest: at t 0.3 it spans 0 to 0.3, or
        // 0.7 to 1 when reversed.
        f->anchorMin[axis] = reversed(direction) ? 1 - t : 0;
        f->anchorMax[axis] = reversed(direction) ? 1 : t;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = reversed(direction) ? 1 - t : t;
}

} // namespace engine
