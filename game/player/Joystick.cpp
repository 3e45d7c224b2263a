/*
 * Turns presses and drags into a stick input measured in fractions of the background's radius.
 * OnDrag computes the raw offset, drops the unused axis, lets HandleInput apply the dead zone and
 * the length limit, and only then places the handle and sets run. Start must have found the
 * canvas, or a drag does nothing. Snapping is applied when an axis is read, so input itself keeps
 * the unsnapped value.
 */
#include "game/player/Joystick.h"

#include <cmath>

#include "engine/core/Log.h"

using namespace engine;

void Joystick::set_HandleRange(float v) { handleRange = std::fabs(v); }
void Joystick::set_DeadZone(float v) { deadZone = std::fabs(v); }

void Joystick::Start() {
    // Passing the fields through their setters drops the sign of a negative value set before
    // Start.
    set_HandleRange(handleRange);
    set_DeadZone(deadZone);
    baseRect = GetComponent<RectTransform>();
    canvas = GetComponentInParent<Canvas>();
    if (!canvas) Log::error(kNoCanvas);
    // With the pivot in the middle, the pivot's pixel position that OnDrag reads is the centre of
    // the stick.
    if (RectTransform* b = background.get()) b->pivot = {0.5f, 0.5f};
    if (RectTransform* h = handle.get()) {
        h->anchorMin = h->anchorMax = h->pivot = {0.5f, 0.5f};
        h->anchoredPosition = Vector2::zero();
    }
}

void Joystick::Release() {
    input = Vector2::zero();
    if (RectTransform* h = handle.get()) h->anchoredPosition = Vector2::zero();
}

void Joystick::OnDrag(const PointerEventData& data) {
    Canvas* c = canvas.get();
    RectTransform* b = background.get();
    if (!c || !b) return;   // outside a canvas the stick has no scale to work with
    cam = nullptr;
    Vector2 centre = RectTransform::PlacementOf(b->transform()).pivotPixels;
    Vector2 radius = b->rect().size() / 2;
    float scale = c->scaleFactor();
    if (radius.x <= 0 || radius.y <= 0 || scale <= 0) return;
    Vector2 offset = data.position - centre;
    // The rectangle is in canvas units and the pointer in pixels, hence the scale: with radius 100
    // and scale 2, an offset of 100 pixels gives 0.5.
    input = {offset.x / (radius.x * scale), offset.y / (radius.y * scale)};
    if (axisOptions == ::AxisOptions::Horizontal) input.y = 0;
    else if (axisOptions == ::AxisOptions::Vertical) input.x = 0;
    // HandleInput may rewrite input, so the handle and run below follow the limited value.
    HandleInput(input.magnitude(), input.normalized(), radius, cam.get());
    if (RectTransform* h = handle.get())
        h->anchoredPosition = {input.x * radius.x * handleRange, input.y * radius.y * handleRange};
    run = input.magnitude() > 0.7f;
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2, Camera*) {
    if (magnitude > deadZone) {
        if (magnitude > 1) input = normalised;
    } else {
        input = Vector2::zero();
    }
}

float Joystick::SnapFloat(float value, ::AxisOptions snapAxis) const {
    if (value == 0) return value;
    if (axisOptions == ::AxisOptions::Both) {
        // The angle is measured from straight up, 0 to 180. At 10 degrees only the vertical axis
        // snaps to 1; at 30 both do, giving a diagonal.
        float angle = input.sqrMagnitude() < 1e-15f ? 0 : Vector2::Angle(input, Vector2::up());
        if (snapAxis == ::AxisOptions::Horizontal) {
            if (angle < 22.5f || angle > 157.5f) return 0;
            return value > 0 ? 1 : -1;
        }
        if (snapAxis == ::AxisOptions::Vertical) {
            if (angle > 67.5f && angle < 112.5f) return 0;
            return value > 0 ? 1 : -1;
        }
        return value;
    }
    return value > 0 ? 1 : -1;
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPosition) const {
    RectTransform* base = baseRect.get();
    RectTransform* b = background.get();
    Vector2 local;
    if (!base || !b || !RectTransform::ScreenPointToLocalPointInRectangle(base, screenPosition, local))
        return Vector2::zero();
    Vector2 size = base->rect().size();
    return {local.x - b->anchorMax.x * size.x + base->pivot.x * size.x,
            local.y - b->anchorMax.y * size.y + base->pivot.y * size.y};
}
