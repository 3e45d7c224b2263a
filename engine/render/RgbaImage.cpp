/*
 * Bounds-checked pixel reads and PNG export for a tightly packed, four-bytes-per-pixel buffer;
 * both methods first check that the buffer is as large as the dimensions claim.
 */
#include "engine/render/RgbaImage.h"

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::array<std::uint8_t, 4> RgbaImage::pixel(int x, int y) const {
    // The product is taken in size_t, so large dimensions do not overflow int.
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < size_t(width) * size_t(height) * 4) return {};
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool RgbaImage::writePng(const std::string& path) const {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::error("screenshot: nothing to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace engine
