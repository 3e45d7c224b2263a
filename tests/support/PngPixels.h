#pragma once
// Reads a PNG written by a screenshot back for pixel checks in tests (stb_image; rows top-down, RGBA).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <stb_image.h>

namespace testing_support {

struct PngPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    static PngPixels load(const std::string& path) {
        PngPixels p;
        int channels = 0;
        if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4)) {
            p.rgba.assign(data, data + size_t(p.width) * size_t(p.height) * 4);
            stbi_image_free(data);
        }
        return p;
    }
    bool empty() const { return rgba.empty(); }
    // From the top-left; zeros outside.
    std::array<int, 3> at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // The number of distinct colours, up to `cap` (a blank picture has one).
    int distinctColors(int cap = 16) const {
        std::vector<std::uint32_t> seen;
        for (size_t i = 0; i + 3 < rgba.size() && int(seen.size()) < cap; i += 4) {
            const std::uint32_t c = std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
            bool known = false;
            for (std::uint32_t s : seen) known = known || s == c;
            if (!known) seen.push_back(c);
        }
        return int(seen.size());
    }
};

} // namespace testing_support
