/*
 * Reads a TrueType font with stb_truetype, bakes its glyphs into one coverage image per pixel
 * size, and breaks UTF-8 text into lines using the baked advances. load() comes first; atlas()
 * then bakes a size on demand and caches it, and layout() and measure() go through that cache.
 * Measuring a new size therefore pays for a whole bake.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Latin-1 covers the game's texts; a few typographic marks and arrows come on top.
constexpr int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                    0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2713, 0x2715, 0x25B6};

} // namespace

// The font info points into the file's bytes, so both live together and the bytes must stay
// unchanged while the info is in use.
struct Font::Impl {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
};

// Needs pos inside the string. It moves forward by at least one byte, even on malformed input, so
// loops over a text end.
std::uint32_t nextCodepoint(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return std::uint32_t(static_cast<unsigned char>(s[i])); };
    const std::uint32_t c = byte(pos);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++pos;
        return c;
    }
    if (extra < 0 || pos + size_t(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F:
    // 0x2, then 0x82, then 0x20AC.
    std::uint32_t cp = c & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i) {
        const std::uint32_t b = byte(pos + size_t(i));
        if ((b & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, so that byte is decoded afresh as a
            // possible start.
            pos += size_t(i);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += size_t(extra) + 1;
    return cp;
}

const GlyphInfo* GlyphAtlas::find(std::uint32_t codepoint) const {
    if (codepoint == '\t') codepoint = ' ';
    auto it = glyphs.find(codepoint);
    // Can still give null, since an atlas without glyphs has no '?' either.
    if (it == glyphs.end()) it = glyphs.find('?');
    return it == glyphs.end() ? nullptr : &it->second;
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    // The bytes move to their lasting place before stbtt_InitFont, which keeps a pointer to them
    // and no copy.
    impl_->file = std::move(bytes);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->file.data(), offset)) {
        Log::error("font: cannot read " + path);
        impl_->file.clear();
        return false;
    }
    // Cached atlases hold the previous font's glyphs.
    atlases_.clear();
    return true;
}

bool Font::loaded() const { return !impl_->file.empty(); }

int Font::pixelSizeFor(float size) { return std::clamp(int(std::lround(size)), 1, 512); }

const GlyphAtlas& Font::atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto found = atlases_.find(pixelSize);
    if (found != atlases_.end()) return found->second;
    // std::map keeps its nodes in place, so returned references survive the baking of other sizes,
    // until a successful load() clears the cache. The entry exists before the bake, so a failed
    // bake is cached too and not retried.
    GlyphAtlas& a = atlases_[pixelSize];
    a.pixelSize = pixelSize;
    if (!loaded()) return a;

    // Asks stb for an em size instead of an ascent-to-descent height, matching the em scale used
    // for the metrics below.
    const float size = STBTT_POINT_SIZE(float(pixelSize));
    std::vector<stbtt_packedchar> ascii(95), latin(96), extra(std::size(kExtraCodepoints));
    stbtt_pack_range ranges[3] = {};
    ranges[0] = {size, 32, nullptr, int(ascii.size()), ascii.data(), 0, 0};
    ranges[1] = {size, 160, nullptr, int(latin.size()), latin.data(), 0, 0};
    ranges[2] = {size, 0, const_cast<int*>(kExtraCodepoints), int(extra.size()), extra.data(), 0, 0};
    // Grow the image until everything fits.
    for (int w = 256, h = 256; w <= 4096; (w == h ? w : h) *= 2) {
        // Width and height double in turn: 256x256, 512x256, 512x512 and so on up to 4096x4096.
        // Each attempt starts from a blank image.
        a.pixels.assign(size_t(w) * size_t(h), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, a.pixels.data(), w, h, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pack, 1, 1);
        const int ok = stbtt_PackFontRanges(&pack, impl_->file.data(), 0, ranges, 3);
        stbtt_PackEnd(&pack);
        if (ok) {
            a.width = w;
            a.height = h;
            break;
        }
    }
    // The width is set only after a successful pack, so 0 means that no size worked.
    if (a.width == 0) {
        Log::error("font: glyphs of size " + std::to_string(pixelSize) + " do not fit an atlas");
        a.pixels.clear();
        return a;
    }
    const auto keep = [&](std::uint32_t cp, const stbtt_packedchar& c) {
        if (c.x1 <= c.x0 && c.xadvance <= 0.0f) return;  // not in the font
        // Glyph index 0 means the font lacks the character. Leaving it out lets find() fall back
        // to '?'.
        if (cp != ' ' && !stbtt_FindGlyphIndex(&impl_->info, int(cp))) return;
        a.glyphs[cp] = {c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance};
    };
    for (size_t i = 0; i < ascii.size(); ++i) keep(std::uint32_t(32 + i), ascii[i]);
    for (size_t i = 0; i < latin.size(); ++i) keep(std::uint32_t(160 + i), latin[i]);
    for (size_t i = 0; i < extra.size(); ++i) keep(std::uint32_t(kExtraCodepoints[i]), extra[i]);

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, float(pixelSize));
    a.ascent = float(ascent) * scale;
    a.descent = float(descent) * scale;
    // Descent is negative, so subtracting it adds height: 19 - (-5) + 0 gives 24.
    a.lineHeight = float(ascent - descent + gap) * scale;
    return a;
}

// Breaks greedily in one pass, going back to the last space when a character would overflow. Empty
// text gives one empty line, and a final newline gives an empty last line.
std::vector<TextLine> Font::layout(std::string_view text, float size, float wrapWidth) {
    const GlyphAtlas& a = atlas(pixelSizeFor(size));
    const auto advance = [&](std::uint32_t cp) {
        const GlyphInfo* g = a.find(cp);
        return g ? g->advance : 0.0f;
    };
    std::vector<TextLine> lines;
    TextLine line;
    // The last break opportunity on the current line: the byte after a space, and the width before the space.
    size_t breakAt = std::string_view::npos;
    float widthAtBreak = 0.0f;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        const std::uint32_t cp = nextCodepoint(text, pos);
        if (cp == '\n') {
            line.end = start;
            lines.push_back(line);
            line = {pos, pos, 0.0f};
            breakAt = std::string_view::npos;
            continue;
        }
        const float w = advance(cp);
        // A space never triggers a wrap and may hang past the edge. A word with no space before it
        // on its line stays whole, even when wider than the limit.
        if (wrapWidth > 0.0f && cp != ' ' && line.width + w > wrapWidth && breakAt != std::string_view::npos) {
            // Move the word that overflows onto a new line.
            lines.push_back({line.begin, breakAt - 1, widthAtBreak});
            float rest = 0.0f;
            // Measures the moved part up to, but not including, the current character, which is
            // added below. With advances of 10 and a limit of 45, "ab cd" overflows at d: the
            // first line is "ab", width 20, and the new one starts with c at 10, then grows to 20.
            for (size_t p = breakAt; p < start;) rest += advance(nextCodepoint(text, p));
            line = {breakAt, start, rest};
            breakAt = std::string_view::npos;
        }
        if (cp == ' ') {
            breakAt = pos;
            widthAtBreak = line.width;
        }
        line.width += w;
        line.end = pos;
    }
    line.end = text.size();
    lines.push_back(line);
    return lines;
}

glm::vec2 Font::measure(std::string_view text, float size, float wrapWidth) {
    const std::vector<TextLine> lines = layout(text, size, wrapWidth);
    float width = 0.0f;
    for (const TextLine& l : lines) width = std::max(width, l.width);
    return {width, float(lines.size()) * atlas(pixelSizeFor(size)).lineHeight};
}

} // namespace engine
