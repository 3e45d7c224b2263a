// The shapes and tuning fields of the box, sphere, capsule and mesh colliders.
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Builds a fresh value from the current fields on each call, so a later change to center or size
// does not reach a shape already handed out.
ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::reflect(Reflect& r) {
    Collider::reflect(r);
    r.field("center", center);
    r.field("size", size);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::reflect(Reflect& r) {
    Collider::reflect(r);
    r.field("center", center);
    r.field("radius", radius);
}

// The four fields go through the shared capsule factory, which takes care of the direction field,
// instead of being filled in one by one as for the box and sphere.
ColliderShape CapsuleCollider::shape() const { return ColliderShape::capsule(center, radius, height, direction); }

void CapsuleCollider::reflect(Reflect& r) {
    Collider::reflect(r);
    r.field("center", center);
    r.field("radius", radius);
    r.field("height", height);
    r.field("direction", direction);
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // The mesh shape borrows both vectors instead of copying them, so it must not outlive this
    // collider, and a later assignment to them changes what it sees.
    s.vertices = &vertices;
    s.triangles = &triangles;
    s.convex = convex;
    return s;
}

void MeshCollider::reflect(Reflect& r) {
    Collider::reflect(r);
    r.field("convex", convex);
    // Registered with a getter only, so the count is worked out from the vector whenever it is
    // asked for.
    r.property("vertexCount", [this] { return (long long)vertices.size(); });
}

} // namespace engine
