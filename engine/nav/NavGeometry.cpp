/*
 * Collects triangles from several batches into one set of arrays, shifting each batch's indices
 * past the vertices already stored and widening the bounds vertex by vertex.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>

namespace engine {

namespace {

void grow(NavGeometry& g, Vector3 v) {
    // Called after the push, so size 1 means the first vertex: it replaces the zero bounds, which
    // would otherwise pull the origin into the box.
    if (g.vertices.size() == 1) {
        g.boundsMin = g.boundsMax = v;
        return;
    }
    g.boundsMin = Vector3::Min(g.boundsMin, v);
    g.boundsMax = Vector3::Max(g.boundsMax, v);
}

} // namespace

void NavGeometry::add(const std::vector<Vector3>& verts, const std::vector<int>& tris, int area) {
    // With 4 vertices already stored, a batch index of 2 becomes 6.
    int base = int(vertices.size());
    for (Vector3 v : verts) {
        vertices.push_back(v);
        grow(*this, v);
    }
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) indices.push_back(base + tris[i + k]);
        areas.push_back((unsigned char)area);
    }
}

void NavGeometry::add_triangle(Vector3 a, Vector3 b, Vector3 c, int area) { add({a, b, c}, {0, 1, 2}, area); }

} // namespace engine
