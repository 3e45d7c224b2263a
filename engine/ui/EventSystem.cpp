/*
 * Turns mouse and touch input into pointer events on UI components. Install() hooks Process() into
 * the input phase, and Process() feeds down(), move() and up(), which share one Pressed record per
 * pointer id from press to release. The handlers are picked at the press by a raycast and a climb
 * through the parents; drags and the release go to those, wherever the pointer is by then.
 */
#include "engine/ui/EventSystem.h"

#include <map>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// Components may be disabled or destroyed while the pointer is held, so live() checks these
// references again before each event.
struct Pressed {
    Ref<Component> down, drag, up, click;
    Vector2 last;
};

std::map<int, Pressed>& pressed() {
    static std::map<int, Pressed> p;
    return p;
}

// The nearest live, enabled component at or above `hit` that handles H.
template <class H>
Component* handler(GameObject* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->destroying()) return c.get();
    return nullptr;
}

template <class H>
H* live(const Ref<Component>& r) {
    Component* c = r.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

void down(int id, Vector2 pos) {
    GameObject* hit = EventSystem::Raycast(pos);
    Pressed p{handler<PointerDownHandler>(hit), handler<DragHandler>(hit), handler<PointerUpHandler>(hit),
              handler<PointerClickHandler>(hit), pos};
    // Stored before the handler runs; a new press with the same id replaces the old record.
    pressed()[id] = p;
    if (auto* h = live<PointerDownHandler>(p.down)) h->OnPointerDown({pos, {}, id});
}

void move(int id, Vector2 pos) {
    auto it = pressed().find(id);
    // Without a press there is nothing to drag. A held but still mouse also comes here each frame
    // and is dropped.
    if (it == pressed().end() || pos == it->second.last) return;
    Vector2 delta = pos - it->second.last;
    // Each delta counts from the previous event: a press at x 10 and moves to 14 and 15 give 4,
    // then 1.
    it->second.last = pos;
    if (auto* h = live<DragHandler>(it->second.drag)) h->OnDrag({pos, delta, id});
}

void up(int id, Vector2 pos) {
    auto it = pressed().find(id);
    if (it == pressed().end()) return;
    // Copied and erased before any handler runs, since a handler that leads to Reset() would
    // invalidate the iterator.
    Pressed p = it->second;
    pressed().erase(it);
    Vector2 delta = pos - p.last;
    if (auto* h = live<PointerUpHandler>(p.up)) h->OnPointerUp({pos, delta, id});
    // Cast after OnPointerUp, so it sees what that handler changed. Components are compared, not
    // hit objects: pressing a button's label and releasing on its icon still clicks the button.
    Component* click = handler<PointerClickHandler>(EventSystem::Raycast(pos));
    if (click && click == p.click.get())
        if (auto* h = live<PointerClickHandler>(p.click)) h->OnPointerClick({pos, delta, id});
}

} // namespace

void EventSystem::Install() {
    // Each canvas calls this on Awake, but the hooks must be added only once, or every press would
    // be handled twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::get().add_hook(FramePhase::Input, [] { Process(); });
    World::get().add_reset_hook([] { Reset(); });
}

void EventSystem::Process() {
    Vector2 mouse = Input::mousePosition();
    // The mouse uses id -1, and IsPointerOverUI() takes any negative id as the mouse.
    if (Input::GetMouseButtonDown(0)) down(-1, mouse);
    else if (Input::GetMouseButton(0)) move(-1, mouse);
    // Not an else branch, so a press and release within one frame still give both events.
    if (Input::GetMouseButtonUp(0)) up(-1, mouse);
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        switch (t.phase) {
        case Touch::Phase::Began: down(t.fingerId, t.position); break;
        case Touch::Phase::Moved: move(t.fingerId, t.position); break;
        case Touch::Phase::Stationary: break;
        case Touch::Phase::Ended:
        case Touch::Phase::Canceled: up(t.fingerId, t.position); break;
        }
    }
}

GameObject* EventSystem::Raycast(Vector2 screen) {
    std::vector<UiDrawItem> items = UiDrawList::Build();
    // Searched from the end, so of overlapping items the later one wins. An image decides for
    // itself whether it is hit; other items use their rectangle.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->raycastTarget && (it->image ? it->image->TakesHitAt(it->rect, screen) : it->rect.Contains(screen)))
            return const_cast<GameObject*>(it->object);
    return nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    if (pointerId < 0) return Raycast(Input::mousePosition()) != nullptr;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Touch t = Input::GetTouch(i); t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    // No current touch has this id.
    return false;
}

// Forgets held pointers, so a release after the reset reaches no handler.
void EventSystem::Reset() { pressed().clear(); }

} // namespace engine
