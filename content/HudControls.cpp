/*
 * Builds each touch control as an image that takes the pointer plus an input component on the same
 * object, using the menu layout helpers for the rectangles.
 */
#include "content/HudControls.h"

#include "content/MenuLayout.h"
#include "content/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"

using namespace engine;

namespace content {

namespace {
const Color kControl{0.1f, 0.12f, 0.16f, 0.55f};
}

InputButton* make_hold_button(const std::string& name, Transform* parent, const std::string& label,
                              const std::string& button, HudSpot spot) {
    Image* face = make_image(name, parent, kControl);
    face->shape = ImageShape::Circle;
    place(face->gameObject(), spot.anchor, spot.position, {spot.diameter, spot.diameter});
    if (!label.empty()) stretch(make_text("Text", face->transform(), label, 30)->gameObject());
    auto* b = face->gameObject()->AddComponent<InputButton>();
    b->button = button;
    return b;
}

TouchPad* make_touch_pad(GameObject* hud) {
    // Clear: the whole half takes the pointer, nothing of it is drawn.
    Image* area = make_image("TouchPad", hud->transform(), Color{0, 0, 0, 0});
    RectTransform* rt = stretch(area->gameObject());
    // stretch() has filled the parent; moving the left anchor to the middle leaves the right half,
    // 960 to 1920 on a canvas 1920 wide.
    rt->anchorMin = {0.5f, 0};
    // The first sibling lies beneath the rest, so the pad can be added after the buttons without
    // covering them.
    area->transform()->SetSiblingIndex(0);
    return area->gameObject()->AddComponent<TouchPad>();
}

} // namespace content
