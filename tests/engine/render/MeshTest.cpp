/*
 * Checks the copy of an engine mesh that is made for drawing. Vertices, normals, colours and
 * triangles are set separately and may disagree in length or range, and toMeshData has to turn
 * them into arrays that are consistent with each other. Complete data must come through unchanged
 * and in order, while missing normals are filled in and unusable colours or triangles are left
 * out.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace engine;

const std::vector<Vector3> kQuad{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};

TEST(Mesh, DrawingCopyKeepsVerticesInOrder) {
    Mesh m;
    m.set_vertices(kQuad);
    m.set_normals({{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}});
    // The values all differ, alpha included, so a swapped vertex or channel would show.
    m.set_colors({{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.25f}, {0, 0, 0, 0}});
    m.set_triangles({0, 2, 1, 2, 3, 1});
    const MeshData d = m.toMeshData();
    ASSERT_EQ(d.positions.size(), 4u);
    ASSERT_EQ(d.normals.size(), 4u);
    ASSERT_EQ(d.colors.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.positions[i], glm::vec3(kQuad[i].x, kQuad[i].y, kQuad[i].z)) << i;
        EXPECT_EQ(d.normals[i], glm::vec3(m.normals()[i].x, m.normals()[i].y, m.normals()[i].z)) << i;
        const Color& c = m.colors()[i];
        EXPECT_EQ(d.colors[i], glm::vec4(c.r, c.g, c.b, c.a)) << i;
    }
    EXPECT_EQ(d.indices, (std::vector<std::uint32_t>{0, 2, 1, 2, 3, 1}));
}

TEST(Mesh, DrawingCopyFillsGapsAndDropsWhatCannotBeDrawn) {
    struct Case {
        std::string name;
        std::vector<Vector3> normals;
        std::vector<Color> colors;
        std::vector<int> triangles;
        std::vector<glm::vec3> wantNormals;
        // Only the count is checked: colours come through for every vertex or not at all.
        size_t wantColors;
        std::vector<std::uint32_t> wantIndices;
    };
    const glm::vec3 up{0, 1, 0}, down{0, -1, 0};
    // With four vertices the valid indices are 0 to 3. In {0,1,2, 1,4,3, 2,3,1} the 4 drops the
    // whole middle triangle, and the others keep their order. Negative indices must be caught
    // while still signed, since as unsigned they would become huge values.
    const std::vector<Case> cases{
        {"no normals: all face up", {}, {}, {0, 1, 2}, {up, up, up, up}, 0, {0, 1, 2}},
        {"fewer normals: the rest face up", {{0, -1, 0}, {0, -1, 0}}, {}, {0, 1, 2}, {down, down, up, up}, 0,
         {0, 1, 2}},
        {"colours not one per vertex are left out", {}, {{1, 1, 1, 1}}, {}, {up, up, up, up}, 0, {}},
        {"a triangle past the vertices is left out", {}, {}, {0, 1, 2, 1, 4, 3, 2, 3, 1}, {up, up, up, up}, 0,
         {0, 1, 2, 2, 3, 1}},
        {"a negative index is left out", {}, {}, {-1, 1, 2, 3, 2, 1}, {up, up, up, up}, 0, {3, 2, 1}},
        {"a trailing partial triangle is ignored", {}, {}, {0, 1, 2, 3, 2}, {up, up, up, up}, 0, {0, 1, 2}},
        {"nothing left", {}, {}, {5, 6, 7}, {up, up, up, up}, 0, {}},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.set_vertices(kQuad);
        m.set_normals(c.normals);
        m.set_colors(c.colors);
        m.set_triangles(c.triangles);
        const MeshData d = m.toMeshData();
        EXPECT_EQ(d.positions.size(), 4u) << c.name;
        EXPECT_EQ(d.normals, c.wantNormals) << c.name;
        EXPECT_EQ(d.colors.size(), c.wantColors) << c.name;
        EXPECT_EQ(d.indices, c.wantIndices) << c.name;
    }
}

TEST(Mesh, EmptyMeshGivesAnEmptyCopy) {
    Mesh m;
    // With no vertices even index 0 is out of range, so the triangle has to go as well.
    m.set_triangles({0, 1, 2});
    const MeshData d = m.toMeshData();
    EXPECT_TRUE(d.positions.empty());
    EXPECT_TRUE(d.normals.empty());
    EXPECT_TRUE(d.colors.empty());
    EXPECT_TRUE(d.indices.empty());
}

} // namespace
