/*
 * Uploads a mesh into a vertex array with one interleaved vertex buffer and an index buffer, and
 * owns those three GL objects. upload() also records the index count, the bounds and whether the
 * mesh is exactly a solid box. It can be called again to replace the contents, reusing the same GL
 * objects. Moving hands the objects over, and release() deletes them.
 */
#include "engine/render/GpuMesh.h"

#include "engine/render/GlHeaders.h"

#include <bit>
#include <cstdint>
#include <utility>

#include <glm/geometric.hpp>

namespace engine {

namespace {
// Ten floats without padding, 40 bytes, which is the stride given to GL; the attribute offsets are
// taken from this struct.
struct PackedVertex {
    float position[3];
    float normal[3];
    float color[4];
};
// Whether every triangle lies on a face of `b`, made of its corners and facing out, and each face is covered whole
// by two triangles splitting it along a diagonal. Meshes with other triangles are never taken for boxes.
bool fills_bounds(const MeshData& data, const Bounds& b) {
    const glm::vec3 lo = b.min(), hi = b.max();
    // Each extent must be positive, so flat and empty meshes are rejected; written as a negated
    // test, it rejects NaN too.
    if (data.indices.size() % 3 != 0 || !(lo.x < hi.x && lo.y < hi.y && lo.z < hi.z)) return false;
    // Per face (axis * 2 + side), the corners each triangle leaves out, as bits of the face's four corners.
    unsigned missing[6][2] = {};
    int count[6] = {};
    for (size_t t = 0; t < data.indices.size(); t += 3) {
        glm::vec3 v[3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = data.indices[t + size_t(k)];
            if (i >= data.positions.size()) return false;
            v[k] = data.positions[i];
        }
        int face = -1;
        for (int axis = 0; axis < 3 && face < 0; ++axis)
            for (int side = 0; side < 2; ++side) {
                const float plane = side ? hi[axis] : lo[axis];
                // Compared exactly, so a vertex off by a rounding error means the mesh is not
                // taken for a box.
                if (v[0][axis] == plane && v[1][axis] == plane && v[2][axis] == plane) {
                    face = axis * 2 + side;
                    break;
                }
            }
        if (face < 0 || count[face] == 2) return false;
        const int axis = face / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
        unsigned used = 0;
        for (const glm::vec3& p : v) {
            const bool atU = p[u] == hi[u], atW = p[w] == hi[w];
            if ((!atU && p[u] != lo[u]) || (!atW && p[w] != lo[w])) return false;
            // Numbers the face's corners 0 to 3: 1 for the high side along u plus 2 for the high
            // side along w.
            used |= 1u << (int(atU) + 2 * int(atW));
        }
        // A triangle that repeats a corner sets fewer than three bits.
        if (std::popcount(used) != 3) return false;
        // Counter-clockwise winding makes the cross product point outwards, which is positive on a
        // high face and negative on a low one.
        const float outward = glm::cross(v[1] - v[0], v[2] - v[0])[axis] * (face % 2 ? 1.0f : -1.0f);
        if (!(outward > 0)) return false;
        missing[face][count[face]++] = 0xfu & ~used;
    }
    // Corners 0 and 3 (and 1 and 2) lie across a diagonal from each other.
    for (int f = 0; f < 6; ++f) {
        // Triangles 0 1 3 and 0 3 2 leave out corners 2 and 1, giving 0x4 | 0x2 = 0x6, a proper
        // split. Leaving out 0 and 1 gives 0x3: the two overlap and part of the face stays open.
        const unsigned across = missing[f][0] | missing[f][1];
        if (count[f] != 2 || (across != 0x9u && across != 0x6u)) return false;
    }
    return true;
}
} // namespace

GpuMesh::~GpuMesh() { release(); }

// Assignment releases this object's handles first, so they must already be 0 here.
GpuMesh::GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        release();
        // Zeroing the source's handles keeps its destructor from deleting objects that now belong
        // here.
        vao_ = std::exchange(other.vao_, 0);
        vbo_ = std::exchange(other.vbo_, 0);
        ibo_ = std::exchange(other.ibo_, 0);
        indexCount_ = std::exchange(other.indexCount_, 0);
        hasColors_ = other.hasColors_;
        solidBox_ = other.solidBox_;
        bounds_ = other.bounds_;
    }
    return *this;
}

// Deleting needs a current GL context; with all handles 0 no GL call is made, so repeating it is
// harmless.
void GpuMesh::release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    indexCount_ = 0;
}

void GpuMesh::upload(const MeshData& data) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
    }
    // Colours count only when there is one per position; otherwise every vertex is white. Missing
    // normals point up.
    hasColors_ = data.colors.size() == data.positions.size() && !data.colors.empty();
    std::vector<PackedVertex> packed(data.positions.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        const glm::vec3& p = data.positions[i];
        const glm::vec3 n = i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec4 c = hasColors_ ? data.colors[i] : glm::vec4(1.0f);
        packed[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(PackedVertex)), packed.data(), GL_STATIC_DRAW);
    // The vertex array remembers its index buffer, so this binding must happen while the array is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(Position);
    glVertexAttribPointer(Position, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(Normal);
    glVertexAttribPointer(Normal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(Color);
    glVertexAttribPointer(Color, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    // Unbinding keeps later index buffer bindings from changing this mesh.
    glBindVertexArray(0);
    indexCount_ = int(data.indices.size());
    bounds_ = data.bounds();
    solidBox_ = fills_bounds(data, bounds_);
}

} // namespace engine
