#pragma once
// What a collider looks like in its own object's space, before the transform's scale: the physics layer builds
// its collision shape from this.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{};
    Vector3 size{1, 1, 1};   // box
    float radius = 0.5f;     // sphere, capsule
    float height = 2.0f;     // capsule, end to end
    int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vector3>* vertices = nullptr;   // mesh
    const std::vector<int>* triangles = nullptr;      // mesh, three indices a triangle
    bool convex = false;                              // mesh: use its convex hull

    static ColliderShape capsule(Vector3 center, float radius, float height, int direction) {
        ColliderShape s;
        s.kind = Kind::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

inline Vector3 abs_scale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
// A capsule's radius grows with the largest scale across its axis.
inline float capsule_radius_scale(Vector3 scale, int direction) {
    return std::max(direction == 0 ? scale.y : scale.x, direction == 2 ? scale.y : scale.z);
}

// An axis-aligned box in world space given by its centre and half-extents.
struct ColliderBounds {
    Vector3 center{};
    Vector3 extents{};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(Vector3 p) const {
        Vector3 d = p - center;
        return d.x >= -extents.x && d.x <= extents.x && d.y >= -extents.y && d.y <= extents.y &&
               d.z >= -extents.z && d.z <= extents.z;
    }
    bool Intersects(const ColliderBounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
};

} // namespace engine
