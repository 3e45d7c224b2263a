#pragma once
// Coloured lines or ribbons rebuilt every frame (trails, skid marks, debug lines); drawn unlit and blended.
#include "engine/render/StreamBuffer.h"

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class DynamicMesh {
public:
    enum class Primitive { Lines, LineStrip, Triangles, TriangleStrip };

    explicit DynamicMesh(Primitive primitive = Primitive::TriangleStrip) : primitive_(primitive) {}
    ~DynamicMesh();
    DynamicMesh(const DynamicMesh&) = delete;
    DynamicMesh& operator=(const DynamicMesh&) = delete;

    void clear();
    void add(const glm::vec3& position, const glm::vec4& color = glm::vec4(1.0f));
    // Starts a separate strip in the same mesh (triangle strips; joined by degenerate triangles).
    void breakStrip() { breakPending_ = !vertices_.empty(); }

    Primitive primitive() const { return primitive_; }
    size_t vertexCount() const { return vertices_.size(); }
    bool empty() const { return vertices_.empty(); }

    // Uploads what changed since the last call and returns the vertex array; needs a current GL context.
    unsigned prepare();

    struct Vertex {
        float position[3];
        float color[4];
    };

private:
    void push(const Vertex& v);

    Primitive primitive_;
    std::vector<Vertex> vertices_;
    bool breakPending_ = false;
    bool dirty_ = false;
    unsigned vao_ = 0;
    StreamBuffer buffer_;
};

} // namespace engine
