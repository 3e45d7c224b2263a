#pragma once
// A MeshData uploaded to the GPU (vertex array, vertex and index buffers); needs a current GL context.
#include "engine/render/Bounds.h"
#include "engine/render/MeshData.h"

namespace engine {

class GpuMesh {
public:
    // Vertex attribute slots shared with the renderer's shaders.
    enum Attribute : unsigned { Position = 0, Normal = 1, Color = 2, FirstInstanceSlot = 3 };

    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data) { upload(data); }
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the contents; may be called again with new data.
    void upload(const MeshData& data);
    void release();

    bool empty() const { return indexCount_ == 0; }
    int indexCount() const { return indexCount_; }
    bool hasVertexColors() const { return hasColors_; }
    const Bounds& bounds() const { return bounds_; }
    // The triangles close off exactly their bounding box, every face turned outward: drawn opaque, the mesh
    // hides all that lies behind its box.
    bool solidBox() const { return solidBox_; }
    unsigned vertexArray() const { return vao_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
    bool hasColors_ = false;
    bool solidBox_ = false;
    Bounds bounds_;
};

} // namespace engine
