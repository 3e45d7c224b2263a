#include "engine/render/Mesh.h"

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
    MeshData m;
    const size_t n = vertices_.size();
    m.positions.reserve(n);
    m.normals.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = vertices_[i];
        m.positions.emplace_back(p.x, p.y, p.z);
        const Vector3 nn = i < normals_.size() ? normals_[i] : Vector3::up();
        m.normals.emplace_back(nn.x, nn.y, nn.z);
    }
    if (colors_.size() == n)
        for (const Color& c : colors_) m.colors.emplace_back(c.r, c.g, c.b, c.a);
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
        m.indices.insert(m.indices.end(), {std::uint32_t(a), std::uint32_t(b), std::uint32_t(c)});
    }
    return m;
}

} // namespace engine
