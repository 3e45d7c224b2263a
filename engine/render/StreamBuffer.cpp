/*
 * Uploads bytes into one GL buffer, reallocating only when they exceed its capacity.
 */
#include "engine/render/StreamBuffer.h"

#include "engine/render/GlHeaders.h"

namespace engine {

StreamBuffer::~StreamBuffer() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void StreamBuffer::fill(const void* data, size_t bytes) {
    if (!buffer_) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (bytes > capacity_) {
        // A 100-byte fill allocates 200, so later fills up to 200 reuse the storage.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

} // namespace engine
