#pragma once
// An RGBA8 picture held on the CPU, rows top-down (as read back from the screen or written to PNG).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // The pixel at (x, y) from the top-left; zeros outside the picture.
    std::array<std::uint8_t, 4> pixel(int x, int y) const;
    // Writes a PNG; false (reason in the log) when the file cannot be written.
    bool writePng(const std::string& path) const;
};

} // namespace engine
