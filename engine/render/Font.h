#pragma once
// A TrueType font on the CPU: glyph atlases baked per pixel size, text measuring and line layout (no GL).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct GlyphInfo {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the glyph's box in the atlas, pixels
    float left = 0, top = 0;             // quad corner from the pen on the baseline (top is negative: y grows down)
    float right = 0, bottom = 0;
    float advance = 0;
};

// One size of one font: an 8-bit coverage image and where each glyph sits in it.
struct GlyphAtlas {
    int pixelSize = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width × height, rows top-down
    float ascent = 0, descent = 0, lineHeight = 0;  // descent is negative
    std::unordered_map<std::uint32_t, GlyphInfo> glyphs;

    // The glyph for a code point, or '?' when the font has none.
    const GlyphInfo* find(std::uint32_t codepoint) const;
};

// One line of laid-out text: a byte range of the source and its width in pixels.
struct TextLine {
    size_t begin = 0, end = 0;
    float width = 0;
};

class Font {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf file; false (reason in the log) when it is missing or not a font.
    bool load(const std::string& path);
    bool loaded() const;

    // Sizes are em sizes in pixels, rounded to whole pixels (1..512).
    static int pixelSizeFor(float size);
    // Baked on first use of a size, then kept.
    const GlyphAtlas& atlas(int pixelSize);

    // Lines of `text` split at '\n' and, when wrapWidth > 0, between words to fit that width.
    std::vector<TextLine> layout(std::string_view text, float size, float wrapWidth = 0.0f);
    // Width of the widest line and height of all lines, in pixels.
    glm::vec2 measure(std::string_view text, float size, float wrapWidth = 0.0f);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<int, GlyphAtlas> atlases_;
};

// Decodes the UTF-8 code point at `pos` and moves past it; malformed bytes read as U+FFFD.
std::uint32_t nextCodepoint(std::string_view text, size_t& pos);

} // namespace engine
