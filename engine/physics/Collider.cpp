/*
 * Ties a collider to the physics world and answers geometric questions about it. Enabling and
 * disabling add and remove it there, and destruction clears what is left. bounds and ClosestPoint
 * work from shape() and the current transform at the time of the call, not from Bullet's shapes,
 * so they follow a moved object at once. Both share capsule_segment, which keeps their idea of a
 * capsule the same.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// A capsule as a segment with a radius, in world space.
struct Segment {
    Vector3 a, b;
    float radius;
};

// Height is end to end, so the radius is taken off half of it. Radius 0.5, height 2 and scale (1,
// 2, 3) along y give a radius of 1.5 and a half length of 2 - 1.5 = 0.5.
Segment capsule_segment(const Collider& c, const ColliderShape& s) {
    const Transform* t = c.transform();
    Vector3 scale = abs_scale(t->lossyScale());
    int dir = std::clamp(s.direction, 0, 2);
    float r = std::fabs(s.radius) * capsule_radius_scale(scale, dir);
    float half = std::max(0.0f, std::fabs(s.height) * scale[dir] * 0.5f - r);
    Vector3 axis{};
    axis[dir] = 1;
    Vector3 center = t->TransformPoint(s.center);
    Vector3 along = t->rotation() * axis * half;
    return {center - along, center + along, r};
}

Vector3 closest_on_segment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A capsule no longer than its diameter has both ends in one place; returning it avoids
    // dividing by zero.
    if (len2 < 1e-12f) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

ColliderBounds from_points(const std::vector<Vector3>& pts) {
    if (pts.empty()) return {};
    Vector3 lo = pts[0], hi = pts[0];
    for (Vector3 p : pts) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

} // namespace

Collider::~Collider() {
    PhysicsWorld& w = PhysicsWorld::get();
    if (proxy_) w.remove(this, false);
    auto& ignored = w.state().ignored;
    if (ignored.empty()) return;
    uint64_t id = handle_id(this);
    // Ignored pairs hold the id in either position, so both are checked.
    std::erase_if(ignored, [id](const auto& p) { return p.first == id || p.second == id; });
}

void Collider::OnEnable() { PhysicsWorld::get().add(this); }
void Collider::OnDisable() { PhysicsWorld::get().remove(this); }

void Collider::reflect(Reflect& r) { r.field("isTrigger", isTrigger); }

Rigidbody* Collider::attachedRigidbody() const { return attached_.of(*this); }

ColliderBounds Collider::bounds() const {
    ColliderShape s = shape();
    const Transform* t = transform();
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 half = abs_scale(Vector3::Scale(s.size, t->lossyScale())) * 0.5f;
        Quaternion q = t->rotation();
        Vector3 ax = abs_scale(q * Vector3::right()), ay = abs_scale(q * Vector3::up()), az = abs_scale(q * Vector3::forward());
        // Each world axis sums the reach of the three rotated half-sizes. A 2 by 2 by 2 box turned
        // 45 degrees about y reaches about 1.414 along x and z, and 1 along y.
        return {t->TransformPoint(s.center), ax * half.x + ay * half.y + az * half.z};
    }
    case ColliderShape::Kind::Sphere: {
        Vector3 sc = abs_scale(t->lossyScale());
        float r = std::fabs(s.radius) * std::max(sc.x, std::max(sc.y, sc.z));
        return {t->TransformPoint(s.center), {r, r, r}};
    }
    case ColliderShape::Kind::Capsule: {
        Segment seg = capsule_segment(*this, s);
        Vector3 r{seg.radius, seg.radius, seg.radius};
        ColliderBounds b = from_points({seg.a, seg.b});
        b.extents += r;
        return b;
    }
    case ColliderShape::Kind::Mesh: {
        std::vector<Vector3> pts;
        if (s.vertices)
            for (Vector3 v : *s.vertices) pts.push_back(t->TransformPoint(v));
        // A mesh without vertices becomes a point at the object's position.
        if (pts.empty()) return {t->position(), {}};
        return from_points(pts);
    }
    }
    return {};
}

Vector3 Collider::ClosestPoint(Vector3 p) const {
    ColliderShape s = shape();
    const Transform* t = transform();
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        // A mirrored scale would make a half-size negative and leave the clamps below with their
        // limits swapped, so the absolute value is taken.
        Vector3 half = abs_scale(Vector3::Scale(s.size, t->lossyScale())) * 0.5f;
        Quaternion q = t->rotation();
        Vector3 c = t->TransformPoint(s.center);
        // In the box's own axes the nearest point is a clamp per axis; the result is then rotated
        // back.
        Vector3 local = Quaternion::Inverse(q) * (p - c);
        Vector3 clamped{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                        std::clamp(local.z, -half.z, half.z)};
        return c + q * clamped;
    }
    case ColliderShape::Kind::Sphere: {
        Vector3 sc = abs_scale(t->lossyScale());
        float r = std::fabs(s.radius) * std::max(sc.x, std::max(sc.y, sc.z));
        Vector3 c = t->TransformPoint(s.center);
        Vector3 d = p - c;
        float len = d.magnitude();
        // The division is reached only when len exceeds r, so len cannot be zero there.
        return len <= r ? p : c + d * (r / len);
    }
    case ColliderShape::Kind::Capsule: {
        Segment seg = capsule_segment(*this, s);
        Vector3 on = closest_on_segment(seg.a, seg.b, p);
        Vector3 d = p - on;
        float len = d.magnitude();
        return len <= seg.radius ? p : on + d * (seg.radius / len);
    }
    case ColliderShape::Kind::Mesh: {
        ColliderBounds b = bounds();
        return Vector3::Max(b.min(), Vector3::Min(b.max(), p));
    }
    }
    return p;
}

} // namespace engine
