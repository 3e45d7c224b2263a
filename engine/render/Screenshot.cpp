/*
 * Copies the default framebuffer into an RgbaImage and optionally saves it as a PNG. It leaves
 * framebuffer 0 bound for reading.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/GlHeaders.h"

#include <algorithm>

namespace engine {

RgbaImage Screenshot::capture(int width, int height) {
    RgbaImage img;
    // A size without area yields an empty image, which writePng() then refuses, so save() returns
    // false.
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(size_t(width) * size_t(height) * 4);
    // Single-buffered surfaces (the offscreen driver's) only have a front buffer.
    GLint doubleBuffered = 0;
    glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // OpenGL rows run bottom-up.
    const size_t row = size_t(width) * 4;
    // Swaps rows from both ends inward: with height 5, rows 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(img.rgba.begin() + std::ptrdiff_t(size_t(y) * row),
                         img.rgba.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                         img.rgba.begin() + std::ptrdiff_t(size_t(height - 1 - y) * row));
    // Blending can leave partial alpha in the framebuffer, which would make the PNG see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool Screenshot::save(const std::string& path, int width, int height) { return capture(width, height).writePng(path); }

} // namespace engine
