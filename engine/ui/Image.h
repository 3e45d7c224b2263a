#pragma once
// A flat image: a coloured shape with an optional fill amount.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"

namespace engine {

enum class ImageShape { Rectangle, RoundedRectangle, Circle, Triangle, Arrow };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    Color color = Color::white();
    ImageShape shape = ImageShape::Rectangle;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool raycastTarget = true;
    void reflect(Reflect& r) override {
        r.field("color", color);
        r.field("fillAmount", fillAmount);
    }
};

} // namespace engine
