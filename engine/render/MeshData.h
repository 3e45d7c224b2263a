#pragma once
// A triangle mesh on the CPU (positions, normals, optional vertex colours) and builders for the basic shapes.
#include "engine/render/Bounds.h"

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Shapes are centred on the origin in game coordinates (left-handed, y up). Triangles wind clockwise seen
// from their front, so cross(b - a, c - a) points out of the surface.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;  // empty, or one per vertex (multiplies the draw colour)
    std::vector<std::uint32_t> indices;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    Bounds bounds() const;
    // Gives every vertex this colour (so meshes of several colours can be merged into one draw).
    void setColor(const glm::vec4& color);
    // Adds `other` moved by `transform`. When only one side has vertex colours, the other side's vertices get white.
    void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));

    static MeshData box(const glm::vec3& size);
    static MeshData plane(float width, float depth);  // in x and z, facing +y
    static MeshData cylinder(float radius, float height, int segments = 16);  // axis along y
    static MeshData capsule(float radius, float height, int segments = 16, int rings = 8);  // height end to end
    static MeshData sphere(float radius, int segments = 16, int rings = 12);
    // A prism from a simple polygon in the x-z plane (points as (x, z), either winding), from y = 0 up to
    // y = height, with caps. Concave outlines are fine; self-crossing ones are not.
    static MeshData extrude(std::span<const glm::vec2> outline, float height);
};

} // namespace engine
