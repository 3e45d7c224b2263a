#pragma once
// A text label: string, colour, size and alignment inside its rectangle.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 32;           // in reference units
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;            // break between words to fit the rectangle's width
    bool raycastTarget = false;  // labels let taps through to the widget they sit on

    void reflect(Reflect& r) override {
        r.field("text", text);
        r.field("color", color);
        r.field("fontSize", fontSize);
        r.field("alignment", alignment);
        r.field("bold", bold);
    }
};

} // namespace engine
