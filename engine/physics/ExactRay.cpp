/*
 * Solves where a ray enters a box or a sphere directly from the geometry. Both functions treat the
 * ray as from + t·d with d covering its full length, so t is a fraction between 0 and 1. A start
 * inside the shape is a miss, and the outputs are meaningful only when the result is true.
 */
#include "engine/physics/ExactRay.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool enter_box(const btBoxShape& box, const btTransform& at, const btVector3& from, const btVector3& d, float& t,
               btVector3& normal) {
    const btTransform inv = at.inverse();
    const btVector3 o = inv(from), v = inv.getBasis() * d, half = box.getHalfExtentsWithMargin();
    float lo = -1e30f, hi = 1e30f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless it already
        // runs between them. This also avoids dividing by zero.
        if (std::abs(v[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / v[i], t2 = (half[i] - o[i]) / v[i];
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry over the three axes is where the ray enters the box, and that axis
        // gives the face. With half 1, o -3 and v 4 the slab spans t 0.5 to 1, and the normal is
        // -1.
        if (t1 > lo) {
            lo = t1;
            axis = i;
        }
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    if (axis < 0 || lo <= 0 || lo > 1) return false;
    btVector3 n(0, 0, 0);
    n[axis] = v[axis] > 0 ? -1.0f : 1.0f;
    normal = at.getBasis() * n;
    t = lo;
    return true;
}

bool enter_sphere(const btSphereShape& sphere, const btTransform& at, const btVector3& from, const btVector3& d,
                  float& t, btVector3& normal) {
    const btVector3 o = from - at.getOrigin();
    const float r = sphere.getRadius();
    const float a = d.length2(), b = o.dot(d), c = o.length2() - r * r;
    // c is at most zero when the start lies in or on the sphere. Past this test the smaller root
    // is the entry point.
    if (c <= 0 || a <= 0) return false;
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t <= 0 || t > 1) return false;
    normal = (o + d * t).normalized();
    return true;
}

} // namespace engine
