/*
 * Implements the Vector3 operations that need roots, trigonometry or clamping. Slerp and
 * RotateTowards split each vector into length and unit direction, turn the direction through
 * turnTowards, and blend the length separately. Vectors too short to have a direction fall back to
 * straight-line movement. Nothing is stored between calls; SmoothDamp keeps its state in the
 * caller's currentVelocity.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Any unit vector at right angles to the unit vector v.
Vector3 anyPerpendicular(Vector3 v) {
    // The cross product with up vanishes when v is nearly vertical, so right serves as the second
    // choice; v cannot be parallel to both.
    Vector3 p = Vector3::Cross(Vector3::up(), v);
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(Vector3::right(), v);
    return p.normalized();
}

// Turns unit vector a towards unit vector b by `angle` radians in their common plane.
Vector3 turnTowards(Vector3 a, Vector3 b, float angle) {
    // Removing the part of b along a leaves the direction at right angles to a within their plane.
    // If a and b are parallel or opposite, nothing usable is left and any perpendicular will do.
    Vector3 perp = b - a * Vector3::Dot(a, b);
    perp = perp.sqrMagnitude() > 1e-12f ? perp / perp.magnitude() : anyPerpendicular(a);
    return a * std::cos(angle) + perp * std::sin(angle);
}

// Angle in radians between unit-or-not vectors, accurate near 0 and pi.
float radiansBetween(Vector3 a, Vector3 b) {
    // Both arguments scale with the product of the lengths, so the ratio, and with it the angle,
    // does not depend on them.
    return std::atan2(Vector3::Cross(a, b).magnitude(), Vector3::Dot(a, b));
}

}  // namespace

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.sqrMagnitude() * to.sqrMagnitude() < 1e-15f) return 0.0f;
    return radiansBetween(from, to) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float ma = a.magnitude(), mb = b.magnitude();
    if (ma <= 1e-5f || mb <= 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / ma, db = b / mb;
    // Halfway from (2, 0, 0) to (0, 0, 4), the direction has turned 45 degrees and the length is
    // 3.
    return turnTowards(da, db, radiansBetween(da, db) * t) * Mathf::LerpUnclamped(ma, mb, t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    const float mc = current.magnitude(), mt = target.magnitude();
    if (mc <= 1e-5f || mt <= 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 dc = current / mc, dt = target / mt;
    const float angle = radiansBetween(dc, dt);
    // Turning away stops once pointing exactly opposite.
    const float step = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    return turnTowards(dc, dt, step) * Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sqr = d.sqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
}

// The caller must keep currentVelocity between steps and pass it back, since it is both read and
// updated here.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN deltaTime also returns early, with the velocity
    // untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of e^-x that avoids the exponential call: at x = 1 it gives about
    // 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    Vector3 change = current - target;
    const float sqr = change.sqrMagnitude();
    // Limits the distance the spring sees, which bounds its pull. The target is then shifted to
    // match the shortened change, so the real one is kept in originalTo for the overshoot test.
    if (sqr > maxChange * maxChange) change = change / std::sqrt(sqr) * maxChange;
    target = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // A positive dot means output lies beyond the real target as seen from current, so it snaps
    // there and drops the velocity that would carry it past.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero();
    }
    return output;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < 1e-12f) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

// For a near-zero normal Project returns zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    return sqr > maxLength * maxLength ? v / std::sqrt(sqr) * maxLength : v;
}

std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
