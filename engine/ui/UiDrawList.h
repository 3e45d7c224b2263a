#pragma once
// The widget tree flattened for drawing and hit tests: what to draw, where in pixels, in drawing order.
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;
class Image;
class Text;

struct UiDrawItem {
    const GameObject* object = nullptr;
    const Image* image = nullptr;   // exactly one of image and text is set
    const Text* text = nullptr;
    Rect rect;                      // screen pixels, origin bottom-left
    Color color;                    // the widget's colour with its groups' alpha applied
    float pixelsPerUnit = 1;        // for font sizes and corner radii (reference units)
    int sortingOrder = 0;           // of its nearest canvas
    bool raycastTarget = false;     // takes pointer hits: a target graphic under groups that block raycasts
};

class UiDrawList {
public:
    // Active, enabled widgets under enabled canvases whose groups' alpha is above 0: canvases by sorting order
    // (ties in creation order), each tree depth first, an object's image before its text, parents before
    // children. Later items draw over earlier ones.
    static std::vector<UiDrawItem> Build();
    // Screen pixels, origin top-left, as a painter wants them.
    static Rect TopLeft(const Rect& r);
};

} // namespace engine
