/*
 * Computes the Vector2 results that need a square root or trigonometry. Lengths come from
 * sqrMagnitude, and Lerp clamps t before handing over to the header's LerpUnclamped. The angle
 * functions share one cross product formula, whose size gives the angle and whose sign gives the
 * direction.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 d = target - current;
    const float sqr = d.sqrMagnitude();
    // Equal points return here, which avoids dividing by a zero length below. A step that reaches
    // the target returns it exactly: from (0, 0) to (3, 4), a step of 5 lands, while 2 gives (1.2,
    // 1.6). A negative step moves away.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    return sqr > maxLength * maxLength ? v / std::sqrt(sqr) * maxLength : v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    // atan2 stays accurate for tiny angles where acos of the dot does not.
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << '(' << v.x << ", " << v.y << ')'; }

}  // namespace engine
