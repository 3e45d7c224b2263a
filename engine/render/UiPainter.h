#pragma once
// Draws the 2D layer over the world in screen pixels (origin top-left): flat shapes and text, in call order.
#include "engine/render/Font.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin top-left
};

// Circle fills the rect as an ellipse; Triangle and Arrow point up; Wedge is a piece of a ring round the rect's
// centre, outer radius half its shorter side.
enum class UiShape { Rect, Circle, RoundedRect, Triangle, Arrow, Wedge };
enum class FillMethod { None, Horizontal, Vertical, Radial };

struct UiFill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;  // 0..1 of the shape shown
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial: starting at 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;  // radial only
};

struct UiSprite {
    UiShape shape = UiShape::Rect;
    float cornerRadius = 0.0f;  // RoundedRect, pixels
    UiFill fill;
    float rotation = 0.0f;  // degrees, clockwise on screen, about the rect's centre
    float innerRadius = 0.0f;  // Wedge: fraction of the outer radius
    float startAngle = 0.0f;   // Wedge: degrees clockwise from up
    float span = 360.0f;       // Wedge: degrees clockwise from startAngle
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 14.0f;  // em size in pixels
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool bold = false;
    bool wrap = false;  // break between words to fit the rect's width
};

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Builds the shader and buffers; needs a current context. Fonts load on first use.
    bool init();

    // Starts a layer over a target of this size in pixels; draws nothing until end() (or a font change).
    void begin(int targetWidth, int targetHeight);
    void fill(const UiRect& rect, const glm::vec4& color, const UiSprite& sprite = {});
    // Text inside `rect`, aligned as the style says; lines that do not fit still draw.
    void text(std::string_view text, const UiRect& rect, const TextStyle& style);
    void end();

    // Width and height of text in pixels; needs no GL.
    glm::vec2 measure(std::string_view text, float size, bool bold = false, float wrapWidth = 0.0f);
    Font& font(bool bold);

private:
    void flush();
    void quad(const glm::vec2 corners[4], const UiRect& local, const glm::vec2& uv0, const glm::vec2& uv1,
              const glm::vec4& color, const glm::vec4& shape, const glm::vec4& fill, const glm::vec4& extra);
    unsigned atlasTexture(bool bold, int pixelSize);

    Font regular_, bold_;
    bool fontsTried_[2] = {false, false};
    // Which build of the shader the quads waiting to be drawn need; a change draws those first.
    enum Variant { kAnyShape, kPlainShapes, kGlyphs, kVariantCount };
    void use(Variant v);
    ShaderProgram programs_[kVariantCount];
    Variant variant_ = kAnyShape;
    unsigned vao_ = 0;
    StreamBuffer buffer_;
    std::vector<float> vertices_;
    std::map<std::pair<bool, int>, unsigned> textures_;
    unsigned boundTexture_ = 0;
    int width_ = 0, height_ = 0;
    bool ready_ = false;
};

} // namespace engine
