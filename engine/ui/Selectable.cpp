/*
 * Decides whether a widget can be operated at this moment and turns a screen point into a fraction
 * along its rectangle. IsInteractable checks the widget's own flags first, then its canvases and
 * groups, and leaves the search through the world's canvas groups for last.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool canvases_enabled(const GameObject& obj) {
    for (Transform* t = obj.transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (!c->enabled) return false;
    return true;
}

// A visible blocking group on a canvas drawn above `own` that covers `point`.
bool blocked_from_above(const Canvas* own, Vector2 point) {
    // A widget outside any canvas is compared as order 0.
    int order = own ? own->sortingOrder : 0;
    for (CanvasGroup* g : World::get().find_all<CanvasGroup>()) {
        if (!g->isActiveAndEnabled() || !g->blocksRaycasts) continue;
        const GameObject& obj = *g->gameObject();
        auto* c = Canvas::Of(obj);
        // Only a strictly higher sorting order blocks; groups on the widget's own canvas or on one
        // of equal order are passed over.
        if (!c || c == own || c->sortingOrder <= order || !c->isActiveAndEnabled() || !canvases_enabled(obj)) continue;
        if (CanvasGroup::EffectiveAlpha(obj) <= 0) continue;
        if (RectTransform::PlacementOf(g->transform()).pixels.Contains(point)) return true;
    }
    return false;
}
} // namespace

float Selectable::PointerFraction(Vector2 screen, bool vertical) const {
    Rect r = RectTransform::PlacementOf(transform()).pixels;
    float len = vertical ? r.height : r.width;
    if (len <= 0) return 0;
    float f = vertical ? (screen.y - r.y) / len : (screen.x - r.x) / len;
    return f < 0 ? 0 : f > 1 ? 1 : f;
}

bool Selectable::IsInteractable() const {
    if (!isActiveAndEnabled() || !interactable) return false;
    const GameObject& obj = *gameObject();
    auto* canvas = Canvas::Of(obj);
    if (canvas && !canvas->isActiveAndEnabled()) return false;
    if (!canvases_enabled(obj)) return false;
    if (!CanvasGroup::AllowsInteraction(obj) || !CanvasGroup::AllowsRaycasts(obj)) return false;
    // Only the widget's centre is tested, so a panel covering just an edge leaves it usable.
    return !blocked_from_above(canvas, RectTransform::PlacementOf(transform()).pixels.center());
}

} // namespace engine
