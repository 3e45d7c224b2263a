/*
 * Lays out menu widgets by setting anchors, offsets and sizes on their rectangles. The widget
 * builders create images and then pin them through place() or stretch(), which add a RectTransform
 * where the object has none. In the composite widgets one image takes the pointer and the
 * decorative parts let it through, so a press lands on the object that holds the Slider or Toggle.
 */
#include "content/MenuLayout.h"

#include "content/UiBuild.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace content {

namespace {
RectTransform* rect_of(GameObject* o) {
    auto* rt = o->GetComponent<RectTransform>();
    return rt ? rt : o->AddComponent<RectTransform>();
}
} // namespace

RectTransform* place(GameObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rt = rect_of(o);
    rt->Place(anchor, position, size);
    return rt;
}

RectTransform* stretch(GameObject* o, float inset) {
    RectTransform* rt = rect_of(o);
    rt->Stretch(inset);
    return rt;
}

Button* menu_button(const std::string& name, Transform* parent, const std::string& label, Vector2 anchor,
                    Vector2 position, Vector2 size) {
    Button* b = make_button(name, parent, label);
    // Relies on make_button putting the Image on the button's own object; the result is not
    // checked.
    b->GetComponent<Image>()->shape = ImageShape::RoundedRectangle;
    place(b->gameObject(), anchor, position, size);
    return b;
}

GameObject* make_panel(const std::string& name, Transform* parent, Color backdrop) {
    Image* back = make_image(name, parent, backdrop);
    stretch(back->gameObject());
    return back->gameObject();
}

Slider* make_slider(const std::string& name, Transform* parent, float min, float max) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    // Clear, but it takes the pointer over the whole widget, not just the thin track.
    o->AddComponent<Image>()->color = Color{0, 0, 0, 0};
    auto* slider = o->AddComponent<Slider>();
    Image* track = make_image("Track", o->transform(), Color{0.25f, 0.25f, 0.3f, 1});
    track->shape = ImageShape::RoundedRectangle;
    track->raycastTarget = false;
    // place() pins the track to the left edge; moving anchorMax to the right edge makes it as wide
    // as the slider. The width of 0 adds nothing to that span, and 16 is the height.
    place(track->gameObject(), {0, 0.5f}, {}, {0, 16})->anchorMax = {1, 0.5f};
    Image* fill = make_image("Fill", o->transform(), Color{0.95f, 0.65f, 0.1f, 1});
    fill->shape = ImageShape::RoundedRectangle;
    RectTransform* fillRect = place(fill->gameObject(), {0, 0.5f}, {}, {0, 16});
    // Both anchors at the left edge and a width of 0: the fill starts empty.
    fillRect->anchorMax = {0, 0.5f};
    fill->raycastTarget = false;
    Image* handle = make_image("Handle", o->transform(), Color::white());
    handle->shape = ImageShape::Circle;
    handle->raycastTarget = false;
    slider->fillRect = fillRect;
    slider->handleRect = place(handle->gameObject(), {0, 0.5f}, {}, {44, 44});
    slider->minValue = min;
    slider->maxValue = max;
    return slider;
}

Toggle* make_toggle(const std::string& name, Transform* parent) {
    Image* box = make_image(name, parent, Color{0.25f, 0.25f, 0.3f, 1});
    box->shape = ImageShape::RoundedRectangle;
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = make_image("Checkmark", box->transform(), Color{0.95f, 0.65f, 0.1f, 1});
    check->raycastTarget = false;
    stretch(check->gameObject(), 10);
    toggle->graphic = check;
    return toggle;
}

// `fn` may use `owner` unchecked, but must check anything it captures that can die sooner.
void on_click(Button* b, Component* owner, std::function<void()> fn) { b->onClick.add(owner, std::move(fn)); }

} // namespace content
