#pragma once
// A mesh the game clears and refills at run time (skid marks): positions, normals, tangents, colours, texture
// coordinates and triangles. Each change bumps its version, so the drawing copy is rebuilt only when it moved on.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/MeshData.h"

namespace engine {

class Mesh {
public:
    void Clear();
    void set_vertices(std::vector<Vector3> v);
    void set_normals(std::vector<Vector3> v);
    void set_tangents(std::vector<Vector4> v);
    // Triangles wind clockwise seen from their front.
    void set_triangles(std::vector<int> v);
    void set_colors(std::vector<Color> v);
    void set_uv(std::vector<Vector2> v);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    std::uint64_t version() const { return version_; }

    // The drawable copy: positions, normals and colours; triangles that index past the vertices are left out.
    MeshData toMeshData() const;

private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector4> tangents_;
    std::vector<int> triangles_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::uint64_t version_ = 0;
};

} // namespace engine
