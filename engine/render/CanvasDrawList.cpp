/*
 * Flattens the scene's canvases into a list of shapes and texts, then replays that list on a
 * painter. build() picks the root canvases, sorts them and walks each tree with a Builder, which
 * passes placement and alpha down from parent to child. The order of the list is the order of
 * painting, so later items cover earlier ones. Items copy their text and style but point back at
 * the game object they came from.
 */
#include "engine/render/CanvasDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

UiShape shape_of(ImageShape s) {
    switch (s) {
    case ImageShape::RoundedRectangle: return UiShape::RoundedRect;
    case ImageShape::Circle: return UiShape::Circle;
    case ImageShape::Triangle: return UiShape::Triangle;
    case ImageShape::Arrow: return UiShape::Arrow;
    case ImageShape::Wedge: return UiShape::Wedge;
    case ImageShape::Rectangle: break;
    }
    return UiShape::Rect;
}

engine::FillMethod fill_of(Image::FillMethod m) {
    switch (m) {
    case Image::FillMethod::Horizontal: return engine::FillMethod::Horizontal;
    case Image::FillMethod::Vertical: return engine::FillMethod::Vertical;
    case Image::FillMethod::Radial360: return engine::FillMethod::Radial;
    case Image::FillMethod::None: break;
    }
    return engine::FillMethod::None;
}

// Relies on the anchors being numbered row by row, three to a row from the top left: 5 gives 5 % 3
// = 2, right, and 5 / 3 = 1, middle.
void align_of(TextAnchor a, TextStyle& s) {
    const int i = int(a);
    s.align = i % 3 == 0 ? TextAlign::Left : i % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    s.valign = i / 3 == 0 ? TextVAlign::Top : i / 3 == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
}

glm::vec4 faded(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

class Builder {
public:
    explicit Builder(std::vector<CanvasDrawItem>& out) : out_(out) {}

    // Emits the object's own image, then its text, then its children, so text lies over its own
    // background and children lie over both. Alpha is passed by value, so a group fades its
    // subtree but not its siblings.
    void visit(const Transform& t, const RectTransform::Placement& place, float alpha) {
        const GameObject& obj = *t.gameObject();
        for (const CanvasGroup* g : obj.GetComponents<CanvasGroup>())
            if (g->enabled) alpha *= g->alpha;
        if (alpha <= 0.0f) return;  // nothing below can show
        // Placements measure y upwards from the bottom and the list measures it downwards from the
        // top: on a screen 1080 high, a top edge at 1000 becomes y = 80.
        UiRect rect{place.pixels.x, float(Screen::height) - place.pixels.yMax(), place.pixels.width,
                    place.pixels.height};
        if (const Image* img = obj.GetComponent<Image>(); img && img->enabled) shape(*img, rect, place, alpha);
        if (const Text* txt = obj.GetComponent<Text>(); txt && txt->enabled && !txt->text.empty())
            text(*txt, rect, place, alpha);
        for (const Transform* child : t.children()) {
            const GameObject& c = *child->gameObject();
            // The object's own flag is enough, because the walk starts at an active root and
            // enters no inactive object.
            if (!c.activeSelf()) continue;
            // A disabled nested canvas hides its whole subtree. An enabled one is drawn in place,
            // and its sorting order is not consulted.
            if (const Canvas* nested = c.GetComponent<Canvas>(); nested && !nested->enabled) continue;
            visit(*child, RectTransform::PlaceChild(place, *child), alpha);
        }
    }

private:
    void shape(const Image& img, const UiRect& rect, const RectTransform::Placement& place, float alpha) {
        CanvasDrawItem item;
        item.kind = CanvasDrawItem::Kind::Shape;
        item.rect = rect;
        item.color = faded(img.color, alpha);
        item.sprite.shape = shape_of(img.shape);
        // Lengths given in canvas units need the placement's scale; the rectangle is already in
        // pixels.
        item.sprite.cornerRadius = img.cornerRadius * place.scale.y;
        item.sprite.rotation = img.rotation;
        item.sprite.innerRadius = img.innerRadius;
        item.sprite.startAngle = img.startAngle;
        item.sprite.span = img.span;
        item.sprite.fill = {fill_of(img.fillMethod), std::clamp(img.fillAmount, 0.0f, 1.0f), img.fillOrigin,
                            img.fillClockwise};
        item.source = img.gameObject();
        if (item.color.a > 0.0f) out_.push_back(std::move(item));
    }

    void text(const Text& txt, const UiRect& rect, const RectTransform::Placement& place, float alpha) {
        CanvasDrawItem item;
        item.kind = CanvasDrawItem::Kind::Text;
        item.rect = rect;
        item.color = faded(txt.color, alpha);
        item.text = txt.text;
        item.style.size = float(txt.fontSize) * place.scale.y;
        item.style.color = item.color;
        item.style.bold = txt.bold;
        item.style.wrap = txt.wrap;
        align_of(txt.alignment, item.style);
        item.source = txt.gameObject();
        // Text scaled below one pixel is dropped: size 20 at scale 0.04 gives 0.8 and is left out.
        if (item.color.a > 0.0f && item.style.size >= 1.0f) out_.push_back(std::move(item));
    }

    std::vector<CanvasDrawItem>& out_;
};

// A canvas above counts even when it is disabled, so its nested canvases are not promoted to roots
// and stay hidden with it.
bool is_root(const Canvas& c) {
    for (const Transform* p = c.transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

} // namespace

CanvasDrawList CanvasDrawList::build() {
    std::vector<const Canvas*> roots;
    for (const Canvas* c : World::get().find_all<Canvas>())
        if (c->isActiveAndEnabled() && is_root(*c)) roots.push_back(c);
    // The stable sort keeps canvases of equal order as find_all returned them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    CanvasDrawList list;
    Builder builder(list.items);
    for (const Canvas* c : roots) {
        // Groups above a root canvas fade it too; visit() takes the canvas object's own groups.
        const Transform* parent = c->transform()->parent();
        const float above = parent ? CanvasGroup::EffectiveAlpha(*parent->gameObject()) : 1.0f;
        builder.visit(*c->transform(), RectTransform::PlacementOf(c->transform()), above);
    }
    return list;
}

void CanvasDrawList::paint(UiPainter& painter) const {
    for (const CanvasDrawItem& item : items) {
        if (item.kind == CanvasDrawItem::Kind::Shape) painter.fill(item.rect, item.color, item.sprite);
        else painter.text(item.text, item.rect, item.style);
    }
}

} // namespace engine
