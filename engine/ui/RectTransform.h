#pragma once
// A widget's rectangle: anchors in its parent's rectangle, a pivot, a size and an offset, in reference units.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle; equal anchors pin a point, different ones stretch.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of the rectangle (as fractions of its size) placed at the anchors plus anchoredPosition.
    Vector2 pivot{0.5f, 0.5f};
    // Size added to the anchors' span.
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{};

    // Where an object sits on the screen: its rectangle in pixels (origin bottom-left, like the mouse), the
    // pivot in pixels, and pixels per local unit (canvas scale times the transforms' x and y scales).
    struct Placement {
        Rect pixels;
        Vector2 pivotPixels;
        Vector2 scale{1, 1};
        Vector2 localSize;   // the rectangle's size in its own units
    };

    // The rectangle in its own units, relative to the pivot.
    Rect rect() const;
    // The rectangle on the screen in pixels, origin bottom-left. Canvases draw over the screen, so this is
    // also the world rectangle.
    Rect screenRect() const;
    Rect worldRect() const { return screenRect(); }

    // Edges relative to the anchors, as in a layout tool.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void set_offsetMin(Vector2 v);
    void set_offsetMax(Vector2 v);
    // Layout shorthands for builders.
    void Stretch(float inset = 0);
    void Place(Vector2 anchor, Vector2 position, Vector2 size);

    // Where any object of a widget tree sits: a rect transform places itself in its parent; an object without
    // one covers its parent's rectangle; a root canvas covers the screen.
    static Placement PlacementOf(const Transform* t);
    // One step of the above, from the parent's placement.
    static Placement PlaceChild(const Placement& parent, const Transform& child);
    static Placement ScreenPlacement(float scaleFactor);

    // The screen point in the rectangle's own units (pivot at 0, y up). False when rt is null or flattened.
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rt, Vector2 screen, Vector2& local);
    static bool RectangleContainsScreenPoint(RectTransform* rt, Vector2 screen);

    void reflect(Reflect& r) override {
        r.field("anchorMin", anchorMin);
        r.field("anchorMax", anchorMax);
        r.field("pivot", pivot);
        r.field("sizeDelta", sizeDelta);
        r.field("anchoredPosition", anchoredPosition);
        r.property("width", [this] { return rect().width; });
        r.property("height", [this] { return rect().height; });
    }
};

} // namespace engine
