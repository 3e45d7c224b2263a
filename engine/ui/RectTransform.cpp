/*
 * Resolves anchors, pivots and scales into screen pixels by walking up the parents on every query;
 * nothing is cached, so an edited field or parent counts from the next call. PlacementOf recurses
 * up to a root canvas or past the top of the tree, then PlaceChild applies one level at a time on
 * the way back down. The rectangle getters and point tests read that result, while the offset and
 * layout functions only rewrite anchors, position and size.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
Vector2 lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 scale_xy(const Transform& t) { return {t.localScale().x, t.localScale().y}; }

// Sorts the corners, because a negative scale or size would otherwise give a negative width or
// height that Contains never matches.
Rect corners(Vector2 a, Vector2 b) {
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

// A root canvas: a canvas with no enabled canvas above it.
bool is_root_canvas(const Transform& t) {
    auto* c = t.gameObject()->GetComponent<Canvas>();
    if (!c) return false;
    for (Transform* p = t.parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}
} // namespace

RectTransform::Placement RectTransform::ScreenPlacement(float scaleFactor) {
    Placement p;
    p.pixels = {0, 0, float(Screen::width), float(Screen::height)};
    p.pivotPixels = p.pixels.center();
    p.scale = {scaleFactor, scaleFactor};
    p.localSize = scaleFactor != 0 ? p.pixels.size() / scaleFactor : Vector2{};
    return p;
}

RectTransform::Placement RectTransform::PlaceChild(const Placement& parent, const Transform& child) {
    auto* rt = child.gameObject()->GetComponent<RectTransform>();
    Placement p;
    p.scale = mul(parent.scale, scale_xy(child));
    if (!rt) {
        // Covers the parent; its own scale applies about the parent's centre.
        p.localSize = parent.localSize;
        p.pivotPixels = parent.pixels.center();
        Vector2 half = mul(p.localSize, p.scale) * 0.5f;
        p.pixels = corners(p.pivotPixels - half, p.pivotPixels + half);
        return p;
    }
    Vector2 span = rt->anchorMax - rt->anchorMin;
    p.localSize = mul(parent.localSize, span) + rt->sizeDelta;
    // For a parent 1000 pixels wide from x 0 at scale 2 (500 units), anchors 0 to 1, pivot 0.5 and
    // sizeDelta -20 give 480 units, a pivot at pixel 500 and a rectangle from 20 to 980.
    p.pivotPixels = parent.pixels.min() + mul(parent.pixels.size(), lerp2(rt->anchorMin, rt->anchorMax, rt->pivot)) +
                    mul(rt->anchoredPosition, parent.scale);
    Vector2 size = mul(p.localSize, p.scale);
    Vector2 lo = p.pivotPixels - mul(size, rt->pivot);
    p.pixels = corners(lo, lo + size);
    return p;
}

RectTransform::Placement RectTransform::PlacementOf(const Transform* t) {
    // A tree with no canvas ends here and is laid out on the screen at one pixel per unit.
    if (!t) return ScreenPlacement(1);
    if (is_root_canvas(*t)) return ScreenPlacement(t->gameObject()->GetComponent<Canvas>()->scaleFactor());
    return PlaceChild(PlacementOf(t->parent()), *t);
}

Rect RectTransform::rect() const {
    Vector2 size = PlacementOf(transform()).localSize;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::screenRect() const { return PlacementOf(transform()).pixels; }

Vector2 RectTransform::offsetMin() const { return anchoredPosition - mul(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + mul(sizeDelta, Vector2::one() - pivot); }

// Moving the min edge by d takes d off the size and shifts the position by d times (1 - pivot),
// which leaves offsetMax unchanged.
void RectTransform::set_offsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += mul(d, Vector2::one() - pivot);
}

void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += mul(d, pivot);
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(RectTransform* rt, Vector2 screen, Vector2& local) {
    if (!rt) return false;
    Placement p = PlacementOf(rt->transform());
    // A flattened axis has no inverse, so local is left untouched.
    if (p.scale.x == 0 || p.scale.y == 0) return false;
    Vector2 d = screen - p.pivotPixels;
    local = {d.x / p.scale.x, d.y / p.scale.y};
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(RectTransform* rt, Vector2 screen) {
    return rt && PlacementOf(rt->transform()).pixels.Contains(screen);
}

} // namespace engine
