/*
 * Queues screen-space shapes and text as textured quads and draws them in as few calls as the
 * state allows. Callers run init() once, then begin(), any number of fill() and text() calls, and
 * end() per frame. Both drawing calls append to vertices_ through quad(); flush() draws the queue
 * with the current shader variant and atlas. Changing either one flushes first, so quads appear in
 * the order they were queued. Shape parameters travel in every vertex, which lets differing shapes
 * share one draw call.
 */
#include "engine/render/UiPainter.h"

#include "engine/render/GlHeaders.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace engine {

namespace {

// Position, local position, uv, colour, shape, fill and extra: 22 floats, or 88 bytes. The sizes
// in init(), the value order in quad() and the shader's inputs must all match this.
constexpr int kFloatsPerVertex = 2 + 2 + 2 + 4 + 4 + 4 + 4;
// The shader compares against these numbers literally, so a change here needs the same change
// there.
enum Kind { kRect = 0, kCircle = 1, kRounded = 2, kTriangle = 3, kArrow = 4, kGlyph = 5, kWedge = 6 };

// Shapes are signed distances in pixels, so their edges are smooth at any size. Built three ways (glyphs, plain
// rects and rounds, everything else): a software rasterizer runs every branch of a shader for every pixel, so the
// common quads must not pay for the wedges' and arrows' sums.
constexpr const char* kUiShader = R"(
#ifdef VERTEX
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec4 a_fill;
layout(location = 6) in vec4 a_extra;
uniform vec2 u_screen;
out vec2 v_local;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_shape;
flat out vec4 v_fill;
flat out vec4 v_extra;
void main() {
    v_local = a_local;
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    v_fill = a_fill;
    v_extra = a_extra;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_local;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_shape;
flat in vec4 v_fill;
flat in vec4 v_extra;
uniform sampler2D u_atlas;
out vec4 o_color;

float edge(vec2 p, vec2 a, vec2 b) {
    vec2 n = normalize(vec2(b.y - a.y, a.x - b.x));
    return dot(p - a, n);
}
float triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    return max(max(edge(p, a, b), edge(p, b, c)), edge(p, c, a));
}
float roundedBox(vec2 p, vec2 halfSize, float r) {
    r = min(r, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// A ring piece: inner radius fraction, start and span in radians clockwise from up (screen y grows down).
float wedge(vec2 p, vec2 halfSize) {
    float outer = min(halfSize.x, halfSize.y);
    float r = length(p);
    float d = max(r - outer, outer * v_extra.x - r);
    float span = v_extra.z;
    if (span < 6.2831) {
        float a = mod(atan(p.x, -p.y) - v_extra.y, 6.2831853);
        float off = a <= span ? -min(a, span - a) : min(a - span, 6.2831853 - a);
        d = max(d, off * r);
    }
    return d;
}
bool filled(vec2 uv) {
    int method = int(v_fill.x + 0.5);
    float amount = v_fill.y;
    int origin = int(v_fill.z + 0.5);
    if (method == 0 || amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    if (method == 1) return (origin == 0 ? uv.x : 1.0 - uv.x) <= amount;
    if (method == 2) return (origin == 0 ? 1.0 - uv.y : uv.y) <= amount;
    vec2 v = vec2(uv.x - 0.5, 0.5 - uv.y);
    vec2 s = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
    float ccw = atan(s.x * v.y - s.y * v.x, dot(s, v));
    float a = v_fill.w > 0.5 ? -ccw : ccw;
    if (a < 0.0) a += 6.2831853;
    return a / 6.2831853 <= amount;
}
void main() {
    int kind = int(v_shape.x + 0.5);
    vec2 size = v_shape.zw;
    float alpha;
#if defined(GLYPHS)
    alpha = texture(u_atlas, v_uv).r;
#elif defined(PLAIN)
    vec2 halfSize = size * 0.5;
    vec2 p = v_local - halfSize;
    float d = kind == 1 ? (length(p / max(halfSize, vec2(1e-4))) - 1.0) * min(halfSize.x, halfSize.y)
                        : roundedBox(p, halfSize, kind == 2 ? v_shape.y : 0.0);
    alpha = clamp(0.5 - d, 0.0, 1.0);
#else
    if (kind == 5) {
        alpha = texture(u_atlas, v_uv).r;
    } else {
        vec2 uv = v_local / max(size, vec2(1e-4));
        if (!filled(uv)) discard;
        vec2 halfSize = size * 0.5;
        vec2 p = v_local - halfSize;
        float d;
        if (kind == 1) {
            d = (length(p / max(halfSize, vec2(1e-4))) - 1.0) * min(halfSize.x, halfSize.y);
        } else if (kind == 2) {
            d = roundedBox(p, halfSize, v_shape.y);
        } else if (kind == 6) {
            d = wedge(p, halfSize);
        } else if (kind == 3 || kind == 4) {
            vec2 apex = vec2(halfSize.x, 0.0), right = vec2(size.x, size.y), left = vec2(0.0, size.y);
            d = triangle(v_local, apex, right, left);
            if (kind == 4) d = max(d, -triangle(v_local, vec2(halfSize.x, size.y * 0.7), right, left));
        } else {
            d = roundedBox(p, halfSize, 0.0);
        }
        alpha = clamp(0.5 - d, 0.0, 1.0);
    }
#endif
    o_color = vec4(v_color.rgb, v_color.a * alpha);
    if (o_color.a <= 0.0) discard;
}
#endif
)";

// Takes the cosine and sine ready-made, as all four corners share one angle. At 90 degrees (c = 0,
// s = 1) an offset of (1, 0) becomes (0, 1), from right of the centre to below it.
glm::vec2 rotateAbout(const glm::vec2& p, const glm::vec2& centre, float c, float s) {
    const glm::vec2 d = p - centre;
    // Screen y grows down, so this turns clockwise as seen.
    return centre + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

} // namespace

UiPainter::UiPainter() = default;

UiPainter::~UiPainter() {
    // Deleting GL objects needs the context they were made in to be current.
    for (auto& [key, tex] : textures_) glDeleteTextures(1, &tex);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

Font& UiPainter::font(bool bold) {
    Font& f = bold ? bold_ : regular_;
    // Marked before loading, so a font that fails to load is not tried again on each call; text()
    // checks loaded() instead.
    if (!fontsTried_[bold]) {
        fontsTried_[bold] = true;
        f.load(bold ? Font::kBoldPath : Font::kRegularPath);
    }
    return f;
}

bool UiPainter::init() {
    // Building stops at the first failure, and while ready_ is false flush() discards whatever was
    // queued.
    ready_ = programs_[kAnyShape].build("ui", kUiShader) &&
             programs_[kPlainShapes].build("ui plain", kUiShader, "#define PLAIN\n") &&
             programs_[kGlyphs].build("ui glyphs", kUiShader, "#define GLYPHS\n");
    if (!ready_) return false;
    // Calling init() again rebuilds the programs but keeps the vertex array.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        // A zero-byte fill creates and binds the buffer, which glVertexAttribPointer then records
        // in the vertex array. Later fills resize that same buffer object, so the recorded layout
        // stays valid.
        buffer_.fill(nullptr, 0);
        const int sizes[] = {2, 2, 2, 4, 4, 4, 4};
        int offset = 0;
        for (unsigned i = 0; i < std::size(sizes); ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                                  reinterpret_cast<void*>(size_t(offset) * sizeof(float)));
            // The offsets come out as 0, 2, 4, 6, 10, 14 and 18 floats.
            offset += sizes[i];
        }
        glBindVertexArray(0);
    }
    return true;
}

void UiPainter::begin(int targetWidth, int targetHeight) {
    width_ = targetWidth;
    height_ = targetHeight;
    // Quads queued but not flushed before this call are dropped.
    vertices_.clear();
    boundTexture_ = 0;
    variant_ = kAnyShape;
}

void UiPainter::use(Variant v) {
    if (v == variant_) return;
    // Quads already queued were built for the old variant, so they must be drawn before it
    // changes.
    flush();
    variant_ = v;
}

// Each weight and pixel size gets its own texture, made on first use and kept until the painter is
// destroyed. Creating one changes the GL texture binding, which flush() sets again itself.
unsigned UiPainter::atlasTexture(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    const GlyphAtlas& a = font(bold).atlas(pixelSize);
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Pixels are one byte each, so a row 5 wide takes 5 bytes; the default alignment of 4 would
    // read it as 8 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t blank = 0;
    // An atlas with neither size nor pixels becomes a single blank texel, so the texture is still
    // complete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width > 0 ? a.width : 1, a.height > 0 ? a.height : 1, 0, GL_RED,
                 GL_UNSIGNED_BYTE, a.pixels.empty() ? &blank : a.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_.emplace(key, tex);
    return tex;
}

void UiPainter::quad(const glm::vec2 corners[4], const UiRect& local, const glm::vec2& uv0, const glm::vec2& uv1,
                     const glm::vec4& color, const glm::vec4& shape, const glm::vec4& fill,
                     const glm::vec4& extra) {
    // Corners go top-left, top-right, bottom-right, bottom-left.
    const glm::vec2 locals[4] = {{local.x, local.y},
                                 {local.x + local.width, local.y},
                                 {local.x + local.width, local.y + local.height},
                                 {local.x, local.y + local.height}};
    const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    // Two triangles share the diagonal from corner 0 to corner 2. The shape, fill and extra values
    // repeat in all six vertices, so the shader's flat inputs are the same whichever vertex
    // supplies them.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        vertices_.insert(vertices_.end(), {corners[k].x, corners[k].y, locals[k].x, locals[k].y, uvs[k].x, uvs[k].y,
                                           color.r, color.g, color.b, color.a, shape.x, shape.y, shape.z, shape.w,
                                           fill.x, fill.y, fill.z, fill.w, extra.x, extra.y, extra.z, extra.w});
    }
}

void UiPainter::fill(const UiRect& rect, const glm::vec4& color, const UiSprite& sprite) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
    // A little margin keeps the smoothed edge of round shapes inside the quad.
    const float pad = sprite.shape == UiShape::Rect ? 0.0f : 1.0f;
    // A 20 by 10 circle at (5, 5) gets a 22 by 12 quad at (4, 4), with local coordinates running
    // from -1 to 21 across.
    const UiRect outer{rect.x - pad, rect.y - pad, rect.width + 2 * pad, rect.height + 2 * pad};
    glm::vec2 corners[4] = {{outer.x, outer.y},
                            {outer.x + outer.width, outer.y},
                            {outer.x + outer.width, outer.y + outer.height},
                            {outer.x, outer.y + outer.height}};
    if (sprite.rotation != 0.0f) {
        // The padding is even on all sides, so the centre of rect is also the centre of the padded
        // quad.
        const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
        const float c = std::cos(glm::radians(sprite.rotation)), s = std::sin(glm::radians(sprite.rotation));
        for (glm::vec2& p : corners) p = rotateAbout(p, centre, c, s);
    }
    // The plain variant has no partial-fill test. An amount of 1 or more shows the whole shape
    // whatever the method, so it qualifies too.
    const bool plain = (sprite.shape == UiShape::Rect || sprite.shape == UiShape::Circle ||
                        sprite.shape == UiShape::RoundedRect) &&
                       (sprite.fill.method == FillMethod::None || sprite.fill.amount >= 1.0f);
    use(plain ? kPlainShapes : kAnyShape);
    // Indexed by the value of UiShape, so the order must follow that enum. The last entry sits at
    // index 5 but yields 6, because 5 is the glyph kind.
    const int kinds[] = {kRect, kCircle, kRounded, kTriangle, kArrow, kWedge};
    // The size is the unpadded one, so the shader measures distance from the requested edge and
    // not from the quad's.
    const glm::vec4 shape(float(kinds[int(sprite.shape)]), sprite.cornerRadius, rect.width, rect.height);
    // With method 1, origin 0 and amount 0.25, the shader keeps only the left quarter of the
    // shape.
    const glm::vec4 fill(float(int(sprite.fill.method)), sprite.fill.amount, float(sprite.fill.origin),
                         sprite.fill.clockwise ? 1.0f : 0.0f);
    // The shader works in radians. A span of 360 becomes about 6.28319, above its 6.2831 limit, so
    // a full ring gets no angular cut and no seam.
    const glm::vec4 extra(sprite.innerRadius, glm::radians(sprite.startAngle), glm::radians(sprite.span), 0.0f);
    quad(corners, {-pad, -pad, outer.width, outer.height}, {0, 0}, {0, 0}, color, shape, fill, extra);
}

void UiPainter::text(std::string_view str, const UiRect& rect, const TextStyle& style) {
    if (str.empty() || style.color.a <= 0.0f) return;
    Font& f = font(style.bold);
    if (!f.loaded()) return;
    const int px = Font::pixelSizeFor(style.size);
    const GlyphAtlas& a = f.atlas(px);
    if (a.width == 0) return;
    const unsigned tex = atlasTexture(style.bold, px);
    use(kGlyphs);
    // Queued glyphs sample the old atlas, so they are drawn before the switch. If use() has just
    // flushed, the queue is empty and this flush draws nothing.
    if (ready_ && boundTexture_ != tex) {
        flush();
        boundTexture_ = tex;
    }
    const std::vector<TextLine> lines = f.layout(str, float(px), style.wrap ? rect.width : 0.0f);
    const float total = float(lines.size()) * a.lineHeight;
    float top = rect.y;
    // Two lines of 20 in a rect 50 high start 5 down. Text taller than the rect gives a negative
    // offset and spills equally above and below.
    if (style.valign == TextVAlign::Middle) top += (rect.height - total) * 0.5f;
    if (style.valign == TextVAlign::Bottom) top += rect.height - total;
    const glm::vec4 shape(float(kGlyph), 0, 0, 0), fill(0.0f);
    const float iw = 1.0f / float(a.width), ih = 1.0f / float(a.height);
    for (const TextLine& line : lines) {
        float x = rect.x;
        if (style.align == TextAlign::Center) x += (rect.width - line.width) * 0.5f;
        if (style.align == TextAlign::Right) x += rect.width - line.width;
        const float baseline = std::round(top + a.ascent);
        for (size_t pos = line.begin; pos < line.end;) {
            // nextCodepoint moves pos forward, which is the loop's only step. A character without
            // a glyph is therefore skipped and adds no width.
            const GlyphInfo* g = a.find(nextCodepoint(str, pos));
            if (!g) continue;
            // A glyph with no width in the atlas queues no quad and only moves the pen.
            if (g->x1 > g->x0) {
                // Whole-pixel pen positions keep the unscaled glyphs sharp.
                const float gx = std::round(x) + g->left, gy = baseline + g->top;
                const float w = g->right - g->left, h = g->bottom - g->top;
                const glm::vec2 corners[4] = {{gx, gy}, {gx + w, gy}, {gx + w, gy + h}, {gx, gy + h}};
                // Atlas pixel bounds are scaled to the 0 to 1 range; the quad keeps the glyph's
                // own pixel size, so texels map one to one.
                quad(corners, {0, 0, w, h}, {float(g->x0) * iw, float(g->y0) * ih},
                     {float(g->x1) * iw, float(g->y1) * ih}, style.color, shape, fill, glm::vec4(0.0f));
            }
            // The pen stays unrounded, so rounding errors do not add up: an advance of 7.4 places
            // glyphs at 0, 7, 15 and 22.
            x += g->advance;
        }
        top += a.lineHeight;
    }
}

void UiPainter::flush() {
    // The queue is emptied even when nothing can be drawn; otherwise it would keep growing.
    if (!ready_ || vertices_.empty() || width_ <= 0 || height_ <= 0) {
        vertices_.clear();
        return;
    }
    // All the state is set on each flush, so nothing depends on what was drawn before it.
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while the alpha channel accumulates coverage: 0.5 over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ShaderProgram& program = programs_[variant_];
    program.use();
    glUniform2f(program.uniform("u_screen"), float(width_), float(height_));
    glUniform1i(program.uniform("u_atlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
    glBindVertexArray(vao_);
    buffer_.fill(vertices_.data(), vertices_.size() * sizeof(float));
    // One quad is 132 floats, giving 132 / 22 = 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / kFloatsPerVertex));
    vertices_.clear();
}

void UiPainter::end() {
    // Draws the last batch, which no later change of variant or atlas would flush.
    flush();
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    // Depth writes must be back on for later passes, as the mask also governs depth clears.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

glm::vec2 UiPainter::measure(std::string_view text, float size, bool bold, float wrapWidth) {
    // Uses the same size rounding as text(), so measured and drawn text agree.
    return font(bold).measure(text, float(Font::pixelSizeFor(size)), wrapWidth);
}

} // namespace engine
