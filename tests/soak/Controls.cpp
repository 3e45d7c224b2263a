/*
 * Finds the widgets that a pointer can press at this moment, and tells what a press at a given
 * point would reach. Both rest on the same two steps: the event system's hit test, then a climb
 * from the object hit to the nearest one with an enabled pointer handler. Nothing is cached, and
 * the list holds plain pointers to objects it does not own, so it should be used before the world
 * moves on.
 */
#include "tests/soak/Controls.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace soak {

using namespace engine;

namespace {

bool handles_pointer(const Component* c) {
    return dynamic_cast<const PointerDownHandler*>(c) || dynamic_cast<const PointerClickHandler*>(c) ||
           dynamic_cast<const DragHandler*>(c);
}

// The climb starts at the hit object itself, so a press on the text inside a button counts for the
// button. With no hit, or no handler up to the root, the result is null.
GameObject* handler_above(GameObject* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (c && !c->destroying() && c->enabled && handles_pointer(c.get())) return t->gameObject();
    return nullptr;
}

} // namespace

bool never_tapped(const std::string& nameOrLabel) { return nameOrLabel == "Quit"; }

bool reaches(GameObject* object, Vector2 p) { return handler_above(EventSystem::Raycast(p)) == object; }

bool reaches_never_tapped(Vector2 p) {
    GameObject* o = handler_above(EventSystem::Raycast(p));
    if (!o) return false;
    if (never_tapped(o->name)) return true;
    auto* b = o->GetComponent<Button>();
    return b && never_tapped(b->label());
}

std::vector<Control> visible_controls() {
    std::vector<Control> out;
    const Rect screen{0, 0, float(Screen::width), float(Screen::height)};
    for (Component* c : World::get().components()) {
        if (!c || c->destroying() || !handles_pointer(c) || !c->isActiveAndEnabled()) continue;
        GameObject* o = c->gameObject();
        // An object with several handler components is listed once.
        if (std::any_of(out.begin(), out.end(), [o](const Control& k) { return k.object == o; })) continue;
        Rect r = RectTransform::PlacementOf(o->transform()).pixels;
        Vector2 lo{std::max(r.xMin(), screen.xMin()), std::max(r.yMin(), screen.yMin())};
        Vector2 hi{std::min(r.xMax(), screen.xMax()), std::min(r.yMax(), screen.yMax())};
        // Less than one pixel left on the screen in either direction is too little to aim at.
        if (hi.x - lo.x < 1 || hi.y - lo.y < 1) continue;
        Control k;
        k.object = o;
        k.onScreen = Rect::MinMax(lo, hi);
        k.at = k.onScreen.center();
        // The centre is that of the visible part. A widget covered there is left out, even if its
        // edges are free.
        if (!reaches(o, k.at)) continue;
        k.name = o->name;
        bool drag = false, click = false, quits = never_tapped(o->name);
        for (auto& h : o->components()) {
            if (!h || h->destroying()) continue;
            drag = drag || dynamic_cast<DragHandler*>(h.get());
            click = click || dynamic_cast<PointerClickHandler*>(h.get());
            if (auto* b = dynamic_cast<Button*>(h.get())) {
                std::string label = b->label();
                quits = quits || never_tapped(label);
                if (!label.empty() && label != o->name) k.name += " \"" + label + "\"";
            }
        }
        if (quits) continue;
        // Dragging wins over clicking, so a widget that handles both is a Drag; one that handles
        // only the press is held.
        k.kind = drag ? Control::Kind::Drag : click ? Control::Kind::Tap : Control::Kind::Hold;
        out.push_back(std::move(k));
    }
    return out;
}

} // namespace soak
