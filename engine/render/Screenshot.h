#pragma once
// Reads what was drawn this frame back from the framebuffer, before the buffers are swapped.
#include "engine/render/RgbaImage.h"

#include <string>

namespace engine {

class Screenshot {
public:
    // The whole framebuffer of this size, rows flipped to top-down; opaque alpha.
    static RgbaImage capture(int width, int height);
    // capture() then RgbaImage::writePng(); false (reason in the log) on failure.
    static bool save(const std::string& path, int width, int height);
};

} // namespace engine
