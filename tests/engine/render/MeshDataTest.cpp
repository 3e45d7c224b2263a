/*
 * Checks the mesh builders by properties that hold for any correct shape as well as by exact
 * counts. Each built shape goes through a well-formedness check (unit normals, valid indices,
 * winding that agrees with the normals), then its bounds and enclosed volume are compared with the
 * ideal shape. Separate tests cover joining meshes under a mirroring transform and an outline with
 * too few points.
 */
#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

namespace {

using engine::MeshData;
constexpr float kPi = std::numbers::pi_v<float>;

// Volume by the divergence theorem: positive only when every face points outwards and the mesh is closed.
float signedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]],
                        &c = m.positions[m.indices[i + 2]];
        // Signed volume of the tetrahedron between the origin and this triangle. In a closed mesh
        // the parts outside it cancel, so the position of the origin does not matter.
        v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return float(v);
}

// A failed ASSERT here returns from this helper only. The calling test carries on, so a bad mesh
// may report further failures after it.
void expectWellFormed(const MeshData& m, const std::string& name) {
    ASSERT_EQ(m.normals.size(), m.positions.size()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // The indices must be proven in range before the lines below use them to read positions.
        for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.positions.size()) << name;
        const glm::vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]],
                        &c = m.positions[m.indices[i + 2]];
        // Twice the triangle's area in length, so zero means its corners lie on one line.
        const glm::vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 0.0f) << name << ": degenerate triangle " << i / 3;
        // Clockwise seen from the front: the left-handed face normal agrees with the vertex normals.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(face, m.normals[m.indices[i + k]]), 0.0f) << name << ": triangle " << i / 3;
    }
}

struct ShapeCase {
    std::string name;
    std::function<MeshData()> build;
    size_t vertices, triangles;
    glm::vec3 size;         // of the bounds
    float volume;           // analytic volume of the ideal shape; 0 for open shapes
    float minVolumeRatio;   // tessellation loses a little
};

// GoogleTest finds this by argument type and prints the case by name instead of dumping its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, CountsNormalsWindingAndExtent) {
    const ShapeCase& c = GetParam();
    const MeshData m = c.build();
    EXPECT_EQ(m.vertexCount(), c.vertices);
    EXPECT_EQ(m.triangleCount(), c.triangles);
    expectWellFormed(m, c.name);
    const engine::Bounds b = m.bounds();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(b.extents[axis] * 2.0f, c.size[axis], 1e-4f) << c.name;
    // The plane encloses nothing, so only the closed shapes are measured.
    if (c.volume > 0.0f) {
        const float v = signedVolume(m);
        // Flat facets between points on a curved surface cut inside it, so the volume may fall
        // short but not exceed the ideal. The tiny excess allowed is for rounding.
        EXPECT_LE(v, c.volume * 1.0001f) << c.name;
        EXPECT_GE(v, c.volume * c.minVolumeRatio) << c.name;
    }
}

const glm::vec2 kLShape[] = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}};  // area 4, concave
const glm::vec2 kLShapeReversed[] = {{0, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 0}, {0, 0}};

// The round shapes' counts fit rings of 16 segments with a repeated seam vertex: the sphere has 17
// × 13 = 221 vertices, and 16 × 12 × 2 triangles less 32 at the poles make 352. The extruded L has
// 2 caps of 6 vertices and 6 sides of 4, which is 36. The short capsule's height of 0.6 is less
// than its diameter of 1, so it comes out as a sphere of size 1.
INSTANTIATE_TEST_SUITE_P(
    Builders, MeshShapes,
    ::testing::Values(
        ShapeCase{"box", [] { return MeshData::box({2, 3, 4}); }, 24, 12, {2, 3, 4}, 24.0f, 1.0f},
        ShapeCase{"plane", [] { return MeshData::plane(10, 6); }, 4, 2, {10, 0, 6}, 0.0f, 0.0f},
        ShapeCase{"cylinder", [] { return MeshData::cylinder(0.5f, 2.0f, 16); }, 70, 64, {1, 2, 1},
                  kPi * 0.25f * 2.0f, 0.96f},
        ShapeCase{"sphere", [] { return MeshData::sphere(1.0f, 16, 12); }, 221, 352, {2, 2, 2},
                  4.0f / 3.0f * kPi, 0.93f},
        ShapeCase{"capsule", [] { return MeshData::capsule(0.5f, 2.0f, 16, 8); }, 170, 256, {1, 2, 1},
                  kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f, 0.93f},
        ShapeCase{"short capsule is a sphere", [] { return MeshData::capsule(0.5f, 0.6f, 16, 8); }, 153, 224,
                  {1, 1, 1}, 4.0f / 3.0f * kPi * 0.125f, 0.9f},
        ShapeCase{"extruded L", [] { return MeshData::extrude(kLShape, 2.0f); }, 36, 20, {3, 2, 2}, 8.0f, 1.0f},
        ShapeCase{"extruded L, other winding", [] { return MeshData::extrude(kLShapeReversed, 2.0f); }, 36, 20,
                  {3, 2, 2}, 8.0f, 1.0f}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        std::string n;
        // Test names may hold only letters, digits and underscores, and the case names have spaces
        // and a comma. The cast is needed because isalnum is undefined for negative char values.
        for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(MeshData, AppendMovesNormalsAndKeepsMirroredPartsOutside) {
    MeshData merged = MeshData::box({1, 1, 1});
    merged.setColor({1, 0, 0, 1});
    MeshData other = MeshData::box({1, 1, 1});
    // Mirrored and moved: still a closed, outward box, and colours default to white for the uncoloured part.
    merged.append(other, glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {-2, 1, 1}));
    expectWellFormed(merged, "merged");
    // Scaling x by -2 mirrors the box, which reverses its winding unless append turns the
    // triangles back. Left reversed, the second box would count as -2 and the sum would be -1
    // instead of 3.
    EXPECT_NEAR(signedVolume(merged), 1.0f + 2.0f, 1e-4f);
    ASSERT_EQ(merged.colors.size(), merged.positions.size());
    EXPECT_EQ(merged.colors.front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(merged.colors.back(), glm::vec4(1, 1, 1, 1));
    EXPECT_NEAR(merged.bounds().max().x, 6.0f, 1e-5f);
}

TEST(MeshData, ExtrudeNeedsAPolygon) {
    const glm::vec2 line[] = {{0, 0}, {1, 0}};
    // Two points enclose no area, and the result is an empty mesh rather than an error.
    EXPECT_EQ(MeshData::extrude(line, 1.0f).vertexCount(), 0u);
}

} // namespace
