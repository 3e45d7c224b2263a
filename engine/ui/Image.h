#pragma once
// A flat image: a coloured shape, optionally shown in part by a fill amount.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"

namespace engine {

enum class ImageShape { Rectangle, RoundedRectangle, Circle, Triangle, Arrow };

class Image : public Component {
public:
    // Horizontal fills from the left (origin 0) or right (1); Vertical from the bottom (0) or top (1);
    // Radial360 starts at the bottom (0), right (1), top (2) or left (3).
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    Color color = Color::white();
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 12;     // RoundedRectangle, in reference units
    float rotation = 0;          // degrees clockwise on the screen (Triangle and Arrow point up at 0)
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;        // 0..1; only read when fillMethod is not None
    bool raycastTarget = true;   // takes pointer hits

    void reflect(Reflect& r) override {
        r.field("color", color);
        r.field("fillAmount", fillAmount);
        r.field("shape", shape);
        r.field("fillMethod", fillMethod);
        r.field("raycastTarget", raycastTarget);
    }
};

} // namespace engine
