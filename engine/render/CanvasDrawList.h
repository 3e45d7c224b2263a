#pragma once
// The user interface as a list of flat shapes and texts in drawing order, read from the scene's canvases.
#include <string>
#include <vector>

#include "engine/render/UiPainter.h"

namespace engine {

class GameObject;

struct CanvasDrawItem {
    enum class Kind { Shape, Text };
    Kind kind = Kind::Shape;
    UiRect rect;             // pixels, origin top-left
    glm::vec4 color{1.0f};   // with the canvas groups' alpha applied
    UiSprite sprite;         // shapes
    std::string text;        // texts
    TextStyle style;         // texts
    const GameObject* source = nullptr;
};

class CanvasDrawList {
public:
    // Every enabled root canvas on an active object, lowest sorting order first (ties in creation order),
    // each drawn depth-first in hierarchy order, laid out over a screen of engine::Screen's size.
    static CanvasDrawList build();
    void paint(UiPainter& painter) const;

    std::vector<CanvasDrawItem> items;
};

} // namespace engine
