/*
 * Small factories for canvases, texts, buttons and images, plus the pop-up animation for message
 * lines. Each factory puts its object on layer 5 and hands back the object or its main component
 * for the caller to adjust.
 */
#include "content/UiBuild.h"

#include <memory>

#include "engine/anim/LegacyAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/Enable_Disable.h"

using namespace engine;

namespace content {

GameObject* make_canvas(const std::string& name, int sortingOrder, Transform* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

Text* make_text(const std::string& name, Transform* parent, const std::string& text, int size, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    return t;
}

Button* make_button(const std::string& name, Transform* parent, const std::string& label) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    o->AddComponent<Image>()->color = Color{0.15f, 0.15f, 0.2f, 0.9f};
    auto* b = o->AddComponent<Button>();
    // An empty label leaves the button without a Text child, so callers must not count on one.
    if (!label.empty()) make_text("Text", o->transform(), label, 28);
    return b;
}

Image* make_image(const std::string& name, Transform* parent, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    auto* i = o->AddComponent<Image>();
    i->color = color;
    return i;
}

// Adds its components on each call, so call it once per line.
void make_popup_line(GameObject* line, bool realTime) {
    // Built on the first call and then shared by all lines, so a change to the clip would affect
    // every one.
    static const LegacyClipPtr clip = [] {
        auto c = std::make_shared<LegacyClip>();
        c->name = "PopUp";
        c->length = 2;
        // Grows from 0.6 to 1.1 of full size in 0.15 s and settles at 1 by 0.3 s; the y track must
        // match or the line distorts.
        c->tracks.push_back({"", ClipProperty::LocalScaleX, "", "", {{0, 0.6f}, {0.15f, 1.1f}, {0.3f, 1}}});
        c->tracks.push_back({"", ClipProperty::LocalScaleY, "", "", {{0, 0.6f}, {0.15f, 1.1f}, {0.3f, 1}}});
        // Fires at the clip's full length of 2 s.
        c->events.push_back({2, "Disable_Object", nullptr});
        return c;
    }();
    auto* anim = line->AddComponent<LegacyAnimation>();
    anim->clip = clip;
    // Unscaled time keeps the line animating while game time is slowed or stopped.
    anim->unscaledTime = realTime;
    line->AddComponent<Enable_Disable>();
}

} // namespace content
