#pragma once
// A text label.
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
    int fontSize = 32;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    void reflect(Reflect& r) override {
        r.field("text", text);
        r.field("color", color);
        r.field("fontSize", fontSize);
    }
};

} // namespace engine
