#pragma once
// A screen area that turns pointer drags into two look axes, in degrees a second at sensitivity 1; with a mouse,
// motion while the right button is held counts as a drag wherever the pointer is.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class TouchPad : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    // A drag across half the screen's width turns the camera this far at sensitivity 1.
    static constexpr float kDegreesPerHalfScreen = 180;
    // The mouse button whose held motion turns the camera like a finger on the pad.
    static constexpr int kLookMouseButton = 1;

    std::string axisX = "TouchPad X";
    std::string axisY = "TouchPad Y";

    // Degrees of turn per pixel of drag on the current screen.
    static float DegreesPerPixel();

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    // Publishes this frame's drag as the axes' values (zero without motion).
    void Update() override;
    void OnDisable() override;

    Vector2 value() const { return value_; }

    void reflect(Reflect& r) override {
        r.field("axisX", axisX);
        r.field("axisY", axisY);
        r.property("valueX", [this] { return value_.x; });
        r.property("valueY", [this] { return value_.y; });
    }

private:
    static constexpr int kNoPointer = -1000;
    void publish(Vector2 v);

    int finger_ = kNoPointer;   // the pointer that pressed on the pad
    Vector2 dragged_;           // pixels dragged since the last frame
    bool mouseLook_ = false;
    Vector2 lastMouse_;
    Vector2 value_;
};

} // namespace engine
