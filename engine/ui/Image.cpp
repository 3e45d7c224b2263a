#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/Rect.h"

namespace engine {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// Is p (relative to the rect's centre, y up) inside the triangle pointing up that fills a w x h box?
bool in_up_triangle(Vector2 p, float w, float h) {
    const float fromTop = h / 2 - p.y;   // 0 at the apex, h at the base
    return fromTop >= 0 && fromTop <= h && std::abs(p.x) <= w / 2 * fromTop / h;
}

// Is the clockwise angle from straight up of p within the wedge's span?
bool in_span(Vector2 p, float start, float span) {
    if (span >= 360) return true;
    float a = std::atan2(p.x, p.y) * kDegrees - start;
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360;
    return a <= span;
}

} // namespace

float Image::Coverage(const Rect& rect, Vector2 screen) const {
    const float w = rect.width, h = rect.height;
    if (w <= 0 || h <= 0) return 0;
    Vector2 p = screen - rect.center();
    if (rotation != 0) {
        // Rotation is clockwise on the screen; turn the point back the other way (y up).
        const float r = rotation / kDegrees, c = std::cos(r), s = std::sin(r);
        p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    bool inside = false;
    switch (shape) {
    case ImageShape::Rectangle: inside = std::abs(p.x) <= w / 2 && std::abs(p.y) <= h / 2; break;
    case ImageShape::RoundedRectangle: {
        const float r = std::min({cornerRadius, w / 2, h / 2});
        const float qx = std::max(std::abs(p.x) - (w / 2 - r), 0.0f), qy = std::max(std::abs(p.y) - (h / 2 - r), 0.0f);
        inside = std::abs(p.x) <= w / 2 && std::abs(p.y) <= h / 2 && qx * qx + qy * qy <= r * r;
        break;
    }
    case ImageShape::Circle: {
        const float x = p.x / (w / 2), y = p.y / (h / 2);
        inside = x * x + y * y <= 1;
        break;
    }
    case ImageShape::Triangle: inside = in_up_triangle(p, w, h); break;
    case ImageShape::Arrow:
        // The arrow is the triangle less a notch cut from its base up to 70% of its height.
        inside = in_up_triangle(p, w, h) && !in_up_triangle({p.x, p.y + h * 0.35f}, w, h * 0.3f);
        break;
    case ImageShape::Wedge: {
        const float outer = std::min(w, h) / 2, d = std::hypot(p.x, p.y);
        inside = d <= outer && d >= outer * std::clamp(innerRadius, 0.0f, 1.0f) && in_span(p, startAngle, span);
        break;
    }
    }
    return inside ? 1.0f : 0.0f;
}

bool Image::TakesHitAt(const Rect& rect, Vector2 screen) const {
    if (!rect.Contains(screen)) return false;
    return alphaHitThreshold <= 0 || Coverage(rect, screen) >= alphaHitThreshold;
}

} // namespace engine
