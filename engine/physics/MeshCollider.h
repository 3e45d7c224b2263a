#pragma once
// A triangle mesh collider for static geometry; on a moving body (or with `convex`) its convex hull is used.
// Assign new vectors to change the mesh.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;   // three vertex indices a triangle
    bool convex = false;

    ColliderShape shape() const override;
    void reflect(Reflect& r) override;
};

} // namespace engine
