// Bullet shapes built from the colliders' own descriptions, with the object's scale applied.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

namespace {

float max3(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Fills the proxy's vertex and index arrays and builds a hull or a triangle mesh over them.
// Bullet's triangle mesh reads those arrays in place, so they must stay unchanged for as long as
// the shape is used. Missing or empty data gives an empty shape.
std::unique_ptr<btCollisionShape> mesh_shape(ColliderProxy& p, const ColliderShape& s, Vector3 scale, bool convex) {
    p.mesh.reset();
    p.mesh_vertices.clear();
    p.mesh_indices.clear();
    if (!s.vertices || !s.triangles) return std::make_unique<btEmptyShape>();
    const auto& verts = *s.vertices;
    for (const Vector3& v : verts) p.mesh_vertices.push_back(to_bt(Vector3::Scale(v, scale)));
    const auto& tris = *s.triangles;
    int n = int(verts.size());
    bool bad = false;
    // Leftover indices that do not fill a triangle are ignored: 7 indices make two triangles.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        // Bullet would read outside the vertex array through such an index, so the triangle is
        // dropped and the rest of the mesh is kept.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            bad = true;
            continue;
        }
        p.mesh_indices.insert(p.mesh_indices.end(), {a, b, c});
    }
    if (bad) Log::warning("mesh collider: triangles with vertex indices out of range were left out");
    if (convex) {
        if (p.mesh_vertices.empty()) return std::make_unique<btEmptyShape>();
        auto hull = std::make_unique<btConvexHullShape>(p.mesh_vertices[0].m_floats, int(p.mesh_vertices.size()),
                                                        int(sizeof(btVector3)));
        hull->setMargin(0.01f);
        return hull;
    }
    if (p.mesh_indices.empty()) return std::make_unique<btEmptyShape>();
    // The vertex stride is the size of btVector3, which carries a fourth, padding number after x,
    // y and z.
    auto array = std::make_unique<btTriangleIndexVertexArray>(
        int(p.mesh_indices.size() / 3), p.mesh_indices.data(), int(3 * sizeof(int)), int(p.mesh_vertices.size()),
        p.mesh_vertices[0].m_floats, int(sizeof(btVector3)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    // The shape holds a bare pointer to the array, so the proxy takes ownership to keep it alive
    // after this function returns.
    p.mesh = std::move(array);
    return shape;
}

} // namespace

std::unique_ptr<btCollisionShape> build_shape(ColliderProxy& p, const ColliderShape& s, Vector3 scale, bool convex) {
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        btVector3 half = to_bt(Vector3::Scale(s.size, scale) * 0.5f).absolute();
        // Keeps a flat box, such as one with a size of 0 on an axis, from having no thickness.
        half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
        // A smallest half-size of 0.02 gets a margin of 0.01; from 0.08 up the margin stays at
        // 0.04.
        float smallest = half[half.minAxis()];
        auto box = std::make_unique<btBoxShape>(half);
        // Bullet keeps its margin inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(0.04f, smallest * 0.5f));
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(1e-4f, std::fabs(s.radius) * max3(scale)));
    case ColliderShape::Kind::Capsule: {
        int dir = std::clamp(s.direction, 0, 2);
        float r = std::max(1e-4f, std::fabs(s.radius) * capsule_radius_scale(scale, dir));
        float h = std::fabs(s.height) * scale[dir];
        // Bullet wants the length between the caps: radius 0.5 and height 2 at scale 1 give 1. A
        // height under the diameter gives 0, a sphere.
        float cyl = std::max(0.0f, h - 2 * r);
        if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
        if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
        return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ColliderShape::Kind::Mesh:
        return mesh_shape(p, s, scale, convex);
    }
    return std::make_unique<btEmptyShape>();
}

// Packs what describes a shape into numbers that can be compared. The scale is not part of the
// key, so a change of scale does not show in it.
ShapeKey shape_key(const ColliderShape& s, bool convex) {
    ShapeKey k{float(int(s.kind)), s.center.x, s.center.y, s.center.z};
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        k[4] = s.size.x;
        k[5] = s.size.y;
        k[6] = s.size.z;
        break;
    case ColliderShape::Kind::Sphere:
        k[4] = s.radius;
        break;
    case ColliderShape::Kind::Capsule:
        k[4] = s.radius;
        k[5] = s.height;
        k[6] = float(s.direction);
        break;
    case ColliderShape::Kind::Mesh: {
        // New vectors mean a new mesh: their storage and sizes stand for their contents (24 bits a number).
        uintptr_t v = reinterpret_cast<uintptr_t>(s.vertices ? s.vertices->data() : nullptr);
        uintptr_t t = reinterpret_cast<uintptr_t>(s.triangles ? s.triangles->data() : nullptr);
        // A float holds whole numbers exactly up to 24 bits, so the address is split into 24, 24
        // and 16 bits; converted in one piece, nearby addresses could round to the same key.
        k[4] = float(v & 0xffffff);
        k[5] = float((v >> 24) & 0xffffff);
        k[6] = float(v >> 48);
        k[7] = float(t & 0xffffff);
        k[8] = float((t >> 24) & 0xffffff);
        k[9] = float(s.vertices ? s.vertices->size() : 0);
        k[10] = float(s.triangles ? s.triangles->size() : 0);
        // The same mesh data builds a different shape as a hull than as triangles, so the choice
        // belongs in the key.
        k[11] = convex ? 1.0f : 0.0f;
        k[12] = float(t >> 48);
        break;
    }
    }
    return k;
}

} // namespace engine
