/*
 * Collects coloured vertices on the CPU and uploads them only when they have changed. clear() and
 * add() mark the data dirty; prepare() creates the vertex array on first use, refills the buffer
 * if needed and clears the mark.
 */
#include "engine/render/DynamicMesh.h"

#include "engine/render/GlHeaders.h"
#include "engine/render/GpuMesh.h"

#include <cstddef>

namespace engine {

DynamicMesh::~DynamicMesh() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void DynamicMesh::clear() {
    vertices_.clear();
    breakPending_ = false;
    dirty_ = true;
}

void DynamicMesh::push(const Vertex& v) {
    vertices_.push_back(v);
    dirty_ = true;
}

void DynamicMesh::add(const glm::vec3& position, const glm::vec4& color) {
    const Vertex v{{position.x, position.y, position.z}, {color.r, color.g, color.b, color.a}};
    if (breakPending_ && primitive_ == Primitive::TriangleStrip) {
        // Repeating the last and the next vertex makes triangles without area: a b c, a break,
        // then d e f is stored as a b c c d d e f. A pending break implies an earlier vertex, so
        // back() is valid.
        push(vertices_.back());
        push(v);
    }
    breakPending_ = false;
    push(v);
}

unsigned DynamicMesh::prepare() {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        // glVertexAttribPointer records the buffer bound at that moment, so the fill comes first.
        buffer_.fill(nullptr, 0);
        glEnableVertexAttribArray(GpuMesh::Position);
        glVertexAttribPointer(GpuMesh::Position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(GpuMesh::Color);
        glVertexAttribPointer(GpuMesh::Color, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glBindVertexArray(0);
    }
    if (dirty_) {
        buffer_.fill(vertices_.data(), vertices_.size() * sizeof(Vertex));
        dirty_ = false;
    }
    return vao_;
}

} // namespace engine
