/*
 * Checks UTF-8 decoding, glyph atlas metrics, text measuring and line breaking. The fixture loads
 * a font from disk before each of its tests and skips the test when that fails, so expected values
 * are taken from the same font rather than written as fixed pixel sizes. The decoding test and the
 * failed-load test use no installed font and run on any machine.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Font;

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so the bodies may use the
        // font without checking it.
        if (!font.load(Font::kRegularPath)) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    Font font;
};

TEST(Utf8, DecodesAndSurvivesBrokenBytes) {
    struct Case {
        std::string text;
        std::uint32_t first;
        // Bytes that pos must move by. Broken input still moves it by one, so a loop over bad text
        // cannot stall.
        size_t consumed;
    };
    // The literal "\xC3" "A" is split because a hex escape swallows every hex digit after it, and
    // A is one.
    const Case cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},              // é
        {"\xE2\x82\xAC", 0x20AC, 3},        // €
        {"\xF0\x9F\x98\x80", 0x1F600, 4},   // an emoji
        {"\xE2\x82", 0xFFFD, 1},            // cut short
        {"\xC3" "A", 0xFFFD, 1},            // continuation missing
        {"\xFF", 0xFFFD, 1},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        EXPECT_EQ(engine::nextCodepoint(c.text, pos), c.first) << c.text;
        EXPECT_EQ(pos, c.consumed) << c.text;
    }
}

TEST_F(FontTest, AtlasHasTheGlyphsAndMetrics) {
    const engine::GlyphAtlas& a = font.atlas(24);
    ASSERT_GT(a.width, 0);
    EXPECT_EQ(a.pixels.size(), size_t(a.width) * size_t(a.height));
    EXPECT_GT(a.ascent, 0.0f);
    EXPECT_LT(a.descent, 0.0f);
    // The descent is negative, so subtracting it adds the depth below the baseline.
    EXPECT_GE(a.lineHeight, a.ascent - a.descent);
    for (std::uint32_t cp : {std::uint32_t('A'), std::uint32_t(0xE9), std::uint32_t(0x20AC)}) {
        const engine::GlyphInfo* g = a.find(cp);
        ASSERT_NE(g, nullptr) << cp;
        EXPECT_GT(g->x1, g->x0);
        EXPECT_GT(g->advance, 0.0f);
    }
    // Something the font lacks falls back to '?'.
    EXPECT_EQ(a.find(0x1F600), a.find('?'));
    EXPECT_EQ(&font.atlas(24), &a);  // baked once
}

TEST_F(FontTest, MeasureGrowsWithTextAndSize) {
    const glm::vec2 one = font.measure("W", 20), two = font.measure("WW", 20);
    // Exactly twice the width leaves no room for kerning or extra spacing between equal letters.
    EXPECT_NEAR(two.x, 2 * one.x, 1e-3f);
    EXPECT_GT(font.measure("W", 40).x, one.x * 1.8f);
    EXPECT_EQ(font.measure("", 20).x, 0.0f);
    // Empty text has no width but still takes up one line.
    EXPECT_NEAR(font.measure("", 20).y, font.atlas(20).lineHeight, 1e-4f);
}

TEST_F(FontTest, LinesBreakAtNewlinesAndBetweenWords) {
    const float lh = font.atlas(20).lineHeight;
    EXPECT_NEAR(font.measure("one\ntwo\nthree", 20).y, 3 * lh, 1e-3f);

    const std::string text = "alpha beta gamma";
    const float full = font.measure(text, 20).x;
    const float alphaBeta = font.measure("alpha beta", 20).x;
    // Room for two words: the third moves down, and no line is wider than the room.
    const auto lines = font.layout(text, 20, alphaBeta + 1.0f);
    ASSERT_EQ(lines.size(), 2u);
    // Begin and end are offsets into the text with end exclusive. The space at the break, offset
    // 10, belongs to neither line.
    EXPECT_EQ(text.substr(lines[0].begin, lines[0].end - lines[0].begin), "alpha beta");
    EXPECT_EQ(text.substr(lines[1].begin, lines[1].end - lines[1].begin), "gamma");
    EXPECT_NEAR(lines[0].width, alphaBeta, 1e-3f);
    EXPECT_NEAR(font.measure(text, 20, full + 1.0f).y, lh, 1e-3f);  // fits on one line
    // A word wider than the room stays whole on its own line.
    EXPECT_EQ(font.layout("extraordinarily long", 20, 5.0f).size(), 2u);
}

TEST(FontLoad, MissingFileIsLoggedNotFatal) {
    Font f;
    EXPECT_FALSE(f.load("/nonexistent/font.ttf"));
    EXPECT_TRUE(engine::Log::contains("/nonexistent/font.ttf"));
    EXPECT_FALSE(f.loaded());
    // A font that failed to load can still be measured and gives zero width.
    EXPECT_EQ(f.measure("abc", 12).x, 0.0f);
}

} // namespace
