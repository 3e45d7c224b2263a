#pragma once
// A GL array buffer refilled every frame; it grows to fit and keeps its storage between fills.
#include <cstddef>

namespace engine {

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Binds the buffer to GL_ARRAY_BUFFER (creating it on first use) and copies `bytes` into it.
    void fill(const void* data, size_t bytes);
    unsigned id() const { return buffer_; }

private:
    unsigned buffer_ = 0;
    size_t capacity_ = 0;
};

} // namespace engine
