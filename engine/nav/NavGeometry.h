#pragma once
// Walkable triangles with a navigation area per triangle: what the mesh is built from.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;             // three per triangle
    std::vector<unsigned char> areas;     // one per triangle: the area index (0-15)
    Vector3 boundsMin{}, boundsMax{};     // of the vertices; valid when not empty

    bool empty() const { return indices.empty(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Appends triangles of one area; indices refer to `verts`.
    void add(const std::vector<Vector3>& verts, const std::vector<int>& tris, int area);
    void add_triangle(Vector3 a, Vector3 b, Vector3 c, int area);
};

} // namespace engine
