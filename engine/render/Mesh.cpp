#include "engine/render/Mesh.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>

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

namespace {

glm::vec3 to_vec3(const Vector3& v) { return {v.x, v.y, v.z}; }
glm::vec4 to_vec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Reads a source array converting each element: a vector built from a pair of these is written once, in one
// pass, not zeroed first and then overwritten (skid marks rebuild thousands of vertices at a time).
template <class Out, class In, Out (*convert)(const In&)>
class Converting {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Out;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Out;

    Converting() = default;
    explicit Converting(const In* p) : p_(p) {}
    Out operator*() const { return convert(*p_); }
    Out operator[](difference_type k) const { return convert(p_[k]); }
    Converting& operator++() { ++p_; return *this; }
    Converting operator++(int) { Converting t = *this; ++p_; return t; }
    Converting& operator--() { --p_; return *this; }
    Converting operator--(int) { Converting t = *this; --p_; return t; }
    Converting& operator+=(difference_type k) { p_ += k; return *this; }
    Converting& operator-=(difference_type k) { p_ -= k; return *this; }
    friend Converting operator+(Converting a, difference_type k) { return a += k; }
    friend Converting operator+(difference_type k, Converting a) { return a += k; }
    friend Converting operator-(Converting a, difference_type k) { return a -= k; }
    friend difference_type operator-(const Converting& a, const Converting& b) { return a.p_ - b.p_; }
    friend auto operator<=>(const Converting&, const Converting&) = default;

private:
    const In* p_ = nullptr;
};

template <class Out, class In, Out (*convert)(const In&)>
std::vector<Out> converted(const std::vector<In>& in, size_t count) {
    using It = Converting<Out, In, convert>;
    return std::vector<Out>(It(in.data()), It(in.data() + count));
}

} // namespace

MeshData Mesh::toMeshData() const {
    MeshData m;
    const size_t n = vertices_.size();
    m.positions = converted<glm::vec3, Vector3, to_vec3>(vertices_, n);
    m.normals = converted<glm::vec3, Vector3, to_vec3>(normals_, std::min(n, normals_.size()));
    m.normals.resize(n, to_vec3(Vector3::up()));
    if (colors_.size() == n) m.colors = converted<glm::vec4, Color, to_vec4>(colors_, n);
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
