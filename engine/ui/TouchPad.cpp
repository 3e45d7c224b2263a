#include "engine/ui/TouchPad.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
constexpr const char* kSource = "touchpad";
}

float TouchPad::DegreesPerPixel() { return kDegreesPerHalfScreen / (float(Screen::width) * 0.5f); }

void TouchPad::OnPointerDown(const PointerEventData& data) {
    if (finger_ == kNoPointer) finger_ = data.pointerId;
}

void TouchPad::OnDrag(const PointerEventData& data) {
    if (data.pointerId == finger_) dragged_ = dragged_ + data.delta;
}

void TouchPad::OnPointerUp(const PointerEventData& data) {
    if (data.pointerId != finger_) return;
    dragged_ = dragged_ + data.delta;
    finger_ = kNoPointer;
}

void TouchPad::Update() {
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButton(kLookMouseButton)) {
        // The press itself moves nothing: motion counts from where the button went down.
        if (mouseLook_) dragged_ = dragged_ + (mouse - lastMouse_);
        mouseLook_ = true;
    } else {
        mouseLook_ = false;
    }
    lastMouse_ = mouse;

    // The camera multiplies by the frame time, so this frame's drag becomes a rate; a stopped clock turns nothing.
    const float dt = Time::deltaTime;
    const Vector2 v = dt > 0 ? dragged_ * (DegreesPerPixel() / dt) : Vector2{};
    dragged_ = {};
    publish(v);
}

void TouchPad::OnDisable() {
    finger_ = kNoPointer;
    dragged_ = {};
    mouseLook_ = false;
    publish({});
}

void TouchPad::publish(Vector2 v) {
    value_ = v;
    Input::SetAxis(axisX, v.x, kSource);
    Input::SetAxis(axisY, v.y, kSource);
}

} // namespace engine
