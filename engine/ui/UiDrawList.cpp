/*
 * Walks the scene's objects from the parentless ones down and flattens the visible widgets into
 * one list sorted for painting. Build starts each root with a fresh Context; visit narrows that
 * context on the way down (placement, alpha, sorting order, raycasts) and appends an item for each
 * enabled image or text it meets. The sort by canvas order comes last, so the order of the walk
 * settles ties.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// What a widget inherits from its ancestors. It is passed by value, so a change made for one child
// never reaches its siblings.
struct Context {
    bool inCanvas = false;
    int sortingOrder = 0;
    float alpha = 1;
    bool raycasts = true;
    RectTransform::Placement place;
};

void visit(const GameObject& obj, Context ctx, std::vector<UiDrawItem>& out) {
    if (!obj.activeSelf() || obj.destroying()) return;
    std::vector<Canvas*> canvases = obj.GetComponents<Canvas>();
    // One disabled canvas on the object hides its whole subtree, nested canvases included.
    for (Canvas* c : canvases)
        if (!c->enabled) return;
    bool root = false;
    if (!canvases.empty()) {
        // Only the outermost canvas is placed from the screen and its scale factor. A nested one
        // is placed like an ordinary child but still sets its own sorting order for what lies
        // below it.
        if (!ctx.inCanvas) {
            root = true;
            ctx.place = RectTransform::ScreenPlacement(canvases[0]->scaleFactor());
        }
        ctx.inCanvas = true;
        ctx.sortingOrder = canvases[0]->sortingOrder;
    }
    // Outside a canvas nothing is drawn, yet the walk goes on, since a canvas may sit deeper down.
    if (!ctx.inCanvas) {
        for (Transform* child : obj.transform()->children()) visit(*child->gameObject(), ctx, out);
        return;
    }
    if (!root) ctx.place = RectTransform::PlaceChild(ctx.place, *obj.transform());
    for (CanvasGroup* g : obj.GetComponents<CanvasGroup>()) {
        if (!g->enabled) continue;
        // Alphas multiply down the tree: a group at 0.5 inside another at 0.5 draws at 0.25.
        ctx.alpha *= g->alpha;
        ctx.raycasts = ctx.raycasts && g->blocksRaycasts;
    }
    // Children can be skipped as well, because their alpha is a product with this one.
    if (ctx.alpha <= 0) return;
    auto item = [&](Color c, bool target) {
        UiDrawItem d;
        d.object = &obj;
        d.rect = ctx.place.pixels;
        d.color = c;
        d.color.a *= ctx.alpha;
        d.pixelsPerUnit = ctx.place.scale.y;
        d.sortingOrder = ctx.sortingOrder;
        d.raycastTarget = target && ctx.raycasts;
        return d;
    };
    for (Image* i : obj.GetComponents<Image>())
        if (i->enabled) {
            UiDrawItem d = item(i->color, i->raycastTarget);
            d.image = i;
            out.push_back(d);
        }
    for (Text* t : obj.GetComponents<Text>())
        if (t->enabled) {
            UiDrawItem d = item(t->color, t->raycastTarget);
            d.text = t;
            out.push_back(d);
        }
    for (Transform* child : obj.transform()->children()) visit(*child->gameObject(), ctx, out);
}

} // namespace

std::vector<UiDrawItem> UiDrawList::Build() {
    std::vector<UiDrawItem> out;
    for (auto& o : World::get().objects())
        if (!o->transform()->parent()) visit(*o, Context{}, out);
    // The sort has to be stable: items of equal order must keep the walk's parent-before-child
    // sequence.
    std::stable_sort(out.begin(), out.end(),
                     [](const UiDrawItem& a, const UiDrawItem& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

// Flips the y axis: on a screen 1080 high, y 100 with height 50 becomes 1080 - 100 - 50 = 930.
Rect UiDrawList::TopLeft(const Rect& r) { return {r.x, float(Screen::height) - r.y - r.height, r.width, r.height}; }

} // namespace engine
