#pragma once
// A flat image: a coloured shape, optionally shown in part by a fill amount.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"

namespace engine {

// Wedge: a piece of a ring centred on the rect, outer radius half the rect's shorter side.
enum class ImageShape { Rectangle, RoundedRectangle, Circle, Triangle, Arrow, Wedge };

struct Rect;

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
    float innerRadius = 0;       // Wedge: the hole, as a fraction of the outer radius
    float startAngle = 0;        // Wedge: degrees clockwise from straight up
    float span = 360;            // Wedge: degrees clockwise from startAngle
    // A pointer hits only where the shape's own coverage (0..1, the tint's alpha aside) reaches this; at 0 the
    // whole rect takes hits.
    float alphaHitThreshold = 0;

    // The shape's coverage at a screen point, for a rect in screen pixels (origin bottom-left).
    float Coverage(const Rect& rect, Vector2 screen) const;
    bool TakesHitAt(const Rect& rect, Vector2 screen) const;

    void reflect(Reflect& r) override {
        r.field("color", color);
        r.field("fillAmount", fillAmount);
        r.field("shape", shape);
        r.field("fillMethod", fillMethod);
        r.field("raycastTarget", raycastTarget);
        r.field("alphaHitThreshold", alphaHitThreshold);
    }
};

} // namespace engine
