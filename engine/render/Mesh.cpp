#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    triangles_.clear();
    colors_.clear();
    uv_.clear();
    ++version_;
}

void Mesh::set_vertices(std::vector<Vector3> v) { vertices_ = std::move(v); ++version_; }
void Mesh::set_normals(std::vector<Vector3> v) { normals_ = std::move(v); ++version_; }
void Mesh::set_tangents(std::vector<Vector4> v) { tangents_ = std::move(v); ++version_; }
void Mesh::set_triangles(std::vector<int> v) { triangles_ = std::move(v); ++version_; }
void Mesh::set_colors(std::vector<Color> v) { colors_ = std::move(v); ++version_; }
void Mesh::set_uv(std::vector<Vector2> v) { uv_ = std::move(v); ++version_; }

MeshData Mesh::toMeshData() const {
    // Sized once and written in place: skid marks rebuild thousands of vertices at a time.
    MeshData m;
    const size_t n = vertices_.size();
    m.positions.resize(n);
    for (size_t i = 0; i < n; ++i) m.positions[i] = {vertices_[i].x, vertices_[i].y, vertices_[i].z};
    m.normals.resize(n);
    const size_t given = std::min(n, normals_.size());
    for (size_t i = 0; i < given; ++i) m.normals[i] = {normals_[i].x, normals_[i].y, normals_[i].z};
    const Vector3 up = Vector3::up();
    for (size_t i = given; i < n; ++i) m.normals[i] = {up.x, up.y, up.z};
    if (colors_.size() == n) {
        m.colors.resize(n);
        for (size_t i = 0; i < n; ++i) m.colors[i] = {colors_[i].r, colors_[i].g, colors_[i].b, colors_[i].a};
    }
    m.indices.resize(triangles_.size() - triangles_.size() % 3);
    size_t kept = 0;
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
        m.indices[kept++] = std::uint32_t(a);
        m.indices[kept++] = std::uint32_t(b);
        m.indices[kept++] = std::uint32_t(c);
    }
    m.indices.resize(kept);
    return m;
}

} // namespace engine
