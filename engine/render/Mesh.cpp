/*
 * Holds mesh arrays that are replaced one at a time, and turns them into a MeshData for drawing.
 * The setters check nothing, so the arrays may disagree in length while a mesh is being refilled.
 * toMeshData settles such differences against the vertex count, which decides how many normals are
 * kept, whether colours are used and which triangles are valid. Every change raises the version,
 * which tells a holder of an older copy to convert again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <compare>
#include <cstdint>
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
    // The version keeps counting up instead of restarting, so a copy made before the clear can't
    // match a later state.
    ++version_;
}

// Taking the array by value lets a caller move its own in without copying the elements. The
// version rises even when the new contents equal the old.
void Mesh::set_vertices(std::vector<Vector3> v) { vertices_ = std::move(v); ++version_; }
void Mesh::set_normals(std::vector<Vector3> v) { normals_ = std::move(v); ++version_; }
void Mesh::set_tangents(std::vector<Vector4> v) { tangents_ = std::move(v); ++version_; }
void Mesh::set_triangles(std::vector<int> v) { triangles_ = std::move(v); ++version_; }
void Mesh::set_colors(std::vector<Color> v) { colors_ = std::move(v); ++version_; }
void Mesh::set_uv(std::vector<Vector2> v) { uv_ = std::move(v); ++version_; }

namespace {

glm::vec3 to_vec3(const Vector3& v) { return {v.x, v.y, v.z}; }
glm::vec4 to_vec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
// A negative index would wrap to a huge value (-1 becomes 4294967295), so callers test the range
// first.
std::uint32_t to_index(const int& i) { return std::uint32_t(i); }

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
    // Returns a value, not a reference, because the converted element exists nowhere in memory.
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
    // The vector gets its length from this difference, so it can allocate once before converting
    // anything.
    friend difference_type operator-(const Converting& a, const Converting& b) { return a.p_ - b.p_; }
    friend auto operator<=>(const Converting&, const Converting&) = default;

private:
    const In* p_ = nullptr;
};

template <class Out, class In, Out (*convert)(const In&)>
std::vector<Out> converted(const std::vector<In>& in, size_t count) {
    using It = Converting<Out, In, convert>;
    // `count` must not exceed in.size(), as the iterators don't check bounds.
    return std::vector<Out>(It(in.data()), It(in.data() + count));
}

} // namespace

MeshData Mesh::toMeshData() const {
    MeshData m;
    const size_t n = vertices_.size();
    m.positions = converted<glm::vec3, Vector3, to_vec3>(vertices_, n);
    m.normals = converted<glm::vec3, Vector3, to_vec3>(normals_, std::min(n, normals_.size()));
    // Surplus normals were cut off above and missing ones become up: with 4 vertices and 3
    // normals, the fourth vertex gets the up vector.
    m.normals.resize(n, to_vec3(Vector3::up()));
    // MeshData wants no colours or one per vertex, so an array of any other length is dropped
    // whole.
    if (colors_.size() == n) m.colors = converted<glm::vec4, Color, to_vec4>(colors_, n);
    // Ignores a trailing part of a triangle: 7 indices give 6.
    const size_t whole = triangles_.size() - triangles_.size() % 3;
    const auto fits = [n](int i) { return i >= 0 && size_t(i) < n; };
    // Usually one pass can convert the lot; the triangle-by-triangle copy is needed just when some
    // index is out of range.
    if (std::all_of(triangles_.begin(), triangles_.begin() + std::ptrdiff_t(whole), fits)) {
        m.indices = converted<std::uint32_t, int, to_index>(triangles_, whole);
    } else {
        // One bad corner drops all three indices, which keeps the later triangles aligned in
        // groups of three.
        m.indices.reserve(whole);
        for (size_t t = 0; t < whole; t += 3)
            if (fits(triangles_[t]) && fits(triangles_[t + 1]) && fits(triangles_[t + 2]))
                m.indices.insert(m.indices.end(), {to_index(triangles_[t]), to_index(triangles_[t + 1]),
                                                   to_index(triangles_[t + 2])});
    }
    return m;
}

} // namespace engine
