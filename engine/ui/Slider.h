#pragma once
// A value in a range set by dragging along the widget; a fill and a handle show it.
//
// Setting the value in code with SetValueWithoutNotify does not raise onValueChanged: the settings restore
// stored values that way and nothing relies on hearing it. Dragging, SetValue (the console's way in) and
// set_value act as the user and raise it when the value changes.
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public PointerDownHandler, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;
    Ref<RectTransform> fillRect;     // its far anchor follows the value
    Ref<RectTransform> handleRect;   // its anchors sit at the value

    float value() const { return value_; }
    void set_value(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void set_normalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override { drag_to(e.position); }
    void OnDrag(const PointerEventData& e) override { drag_to(e.position); }
    void Awake() override { SetValueWithoutNotify(value_); }

    void reflect(Reflect& r) override {
        r.field("interactable", interactable);
        r.field("minValue", minValue);
        r.field("maxValue", maxValue);
        r.field("wholeNumbers", wholeNumbers);
        r.property("value", [this] { return value_; });
        r.method("SetValue", &Slider::set_value);
    }

private:
    float clamped(float v) const;
    void drag_to(Vector2 screen);
    void show();
    float value_ = 0;
};

} // namespace engine
