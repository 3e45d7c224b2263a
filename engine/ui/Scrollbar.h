#pragma once
// A position 0..1 along a track with a handle of a given size; carousels and lists follow its value.
//
// SetValueWithoutNotify (what code that steers the bar uses) does not raise onValueChanged; dragging,
// SetValue and set_value act as the user and raise it when the value changes.
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Scrollbar : public Selectable, public PointerDownHandler, public DragHandler {
public:
    enum class Direction { LeftToRight, BottomToTop };

    Direction direction = Direction::LeftToRight;
    float size = 0.2f;          // the handle's share of the track, 0..1
    int numberOfSteps = 0;      // 0 or 1: continuous; else the value snaps to that many positions
    Event<float> onValueChanged;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    void set_value(float v);
    void SetValueWithoutNotify(float v);

    void OnPointerDown(const PointerEventData& e) override { drag_to(e.position); }
    void OnDrag(const PointerEventData& e) override { drag_to(e.position); }
    void Awake() override { SetValueWithoutNotify(value_); }

    void reflect(Reflect& r) override {
        r.field("interactable", interactable);
        r.field("size", size);
        r.property("value", [this] { return value_; });
        r.method("SetValue", &Scrollbar::set_value);
    }

private:
    void drag_to(Vector2 screen);
    void show();
    float value_ = 0;
};

} // namespace engine
