// What the interface layer draws, in which order, where and how faded; needs no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The tests build small trees of canvases, images, labels and groups, then check the flat list of
// items that the draw list makes from them. No frame is stepped: each build reads the tree as it
// stands at that moment, so a test can change something and simply build again. Items carry their
// draw order by position, along with colours already faded by the groups and rectangles in pixels.
// The screen size is global like the world, so the fixture puts the headless size back afterwards;
// otherwise later tests in the same program would run with a different canvas scale.
struct CanvasDrawListTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Screen::width = 960;  // half the reference size: the canvas scale is 0.5
        Screen::height = 540;
    }
    void TearDown() override {
        World::reset();
        Screen::width = Screen::kHeadlessWidth;
        Screen::height = Screen::kHeadlessHeight;
    }

    static GameObject* canvas(const std::string& name, int order) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<Canvas>()->sortingOrder = order;
        return o;
    }
    // Siblings draw in the order they are made, so the order of calls matters. The default white
    // has full alpha, which leaves the groups' fading as the item's whole alpha.
    static Image* image(const std::string& name, GameObject* parent, Color c = Color::white()) {
        GameObject* o = GameObject::Create(name, parent->transform());
        auto* img = o->AddComponent<Image>();
        img->color = c;
        return img;
    }
    static std::vector<std::string> names(const CanvasDrawList& l) {
        std::vector<std::string> out;
        for (const auto& i : l.items) out.push_back(i.source->name);
        return out;
    }
};

TEST_F(CanvasDrawListTest, CanvasesDrawBySortingOrderAndWidgetsInHierarchyOrder) {
    // Made first but given the highest order, so a list that went by creation alone would wrongly
    // start with Black.
    GameObject* curtain = canvas("Curtain", 1000);
    image("Black", curtain, Color::black());
    GameObject* hud = canvas("HUD", 10);
    image("Back", hud);
    GameObject* panel = image("Panel", hud)->gameObject();
    // A child comes straight after its parent and before the parent's next sibling, so Inner must
    // land between Panel and Front.
    image("Inner", panel);
    image("Front", hud);
    GameObject* menu = canvas("Menu", 10);  // same order as the HUD: creation order breaks the tie
    image("MenuBack", menu);
    EXPECT_EQ(names(CanvasDrawList::build()),
              (std::vector<std::string>{"Back", "Panel", "Inner", "Front", "MenuBack", "Black"}));
}

TEST_F(CanvasDrawListTest, HiddenThingsDrawNothing) {
    GameObject* hud = canvas("HUD", 0);
    image("Shown", hud);
    GameObject* off = image("Inactive", hud)->gameObject();
    // This image is active and enabled itself; it must vanish because of its parent.
    image("UnderInactive", off);
    off->SetActive(false);
    image("Disabled", hud)->enabled = false;
    image("Clear", hud, Color::clear());
    auto* emptyText = GameObject::Create("EmptyText", hud->transform())->AddComponent<Text>();
    emptyText->text = "";
    GameObject* nested = GameObject::Create("Nested", hud->transform());
    // A disabled canvas hides what is below it even inside an enabled one, so its image must not
    // fall back to the outer canvas.
    nested->AddComponent<Canvas>()->enabled = false;
    image("InDisabledCanvas", nested);
    GameObject* offCanvas = canvas("OffCanvas", 5);
    image("InOffCanvas", offCanvas);
    offCanvas->GetComponent<Canvas>()->enabled = false;
    EXPECT_EQ(names(CanvasDrawList::build()), (std::vector<std::string>{"Shown"}));
}

TEST_F(CanvasDrawListTest, GroupAlphaMultipliesDownTheTree) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<CanvasGroup>()->alpha = 0.5f;  // above the canvas still fades it
    GameObject* c = canvas("Curtain", 1000);
    c->transform()->SetParent(root->transform());
    c->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = image("Black", c, Color{0, 0, 0, 0.8f});
    GameObject* sub = image("Sub", c)->gameObject();
    auto* g = sub->AddComponent<CanvasGroup>();
    g->alpha = 0.5f;
    image("Leaf", sub);

    auto items = CanvasDrawList::build().items;
    ASSERT_EQ(items.size(), 3u);
    // Both groups above apply, 0.5 * 0.5 = 0.25, and the image's own alpha of 0.8 brings it to
    // 0.2.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.8f * 0.25f);
    // A group fades its own object as well as the children: 0.25 * 0.5 = 0.125 for Sub, and the
    // same for Leaf below it.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.125f);
    EXPECT_FLOAT_EQ(items[2].color.a, 0.125f);
    g->enabled = false;  // a disabled group fades nothing
    // The list is built afresh because the items above are a copy and keep their old alpha. The
    // two outer groups still give 0.25.
    EXPECT_FLOAT_EQ(CanvasDrawList::build().items[2].color.a, 0.25f);
    // One zero makes the whole product zero, and such items are left out of the list, not kept
    // with an alpha of 0.
    c->GetComponent<CanvasGroup>()->alpha = 0;  // the cleared curtain: nothing at all
    EXPECT_TRUE(CanvasDrawList::build().items.empty());
    (void)img;
}

TEST_F(CanvasDrawListTest, RectsComeFromTheRectTransformsInTopLeftPixels) {
    GameObject* hud = canvas("HUD", 0);
    Image* img = image("Button", hud);
    auto* rt = img->gameObject()->AddComponent<RectTransform>();
    // Bottom-left corner anchor, 100 x 60 reference units, its centre 200 right and 100 up from the corner.
    rt->Place({0, 0}, {200, 100}, {100, 60});
    img->shape = ImageShape::RoundedRectangle;
    img->cornerRadius = 20;
    img->fillMethod = Image::FillMethod::Radial360;
    // Deliberately past the full circle: the item's amount must come out limited to 1.
    img->fillAmount = 1.5f;
    auto* label = GameObject::Create("Label", img->transform())->AddComponent<Text>();
    label->text = "Play";
    label->fontSize = 40;
    label->alignment = TextAnchor::LowerRight;

    auto items = CanvasDrawList::build().items;
    ASSERT_EQ(items.size(), 2u);
    const Rect expect = rt->screenRect();  // the same rectangle the pointer hits
    // At scale 0.5 the centre is 100 pixels from the left and 50 from the bottom, and the size is
    // 50 x 30. That puts the left edge at 100 - 25 = 75 and the lower edge at 50 - 15 = 35.
    EXPECT_FLOAT_EQ(expect.x, 75);
    EXPECT_FLOAT_EQ(expect.y, 35);
    EXPECT_FLOAT_EQ(items[0].rect.x, 75);
    // The screen rectangle counts y up from the bottom while items count down from the top, so the
    // flip must also take off the height to reach the upper edge: 540 - 35 - 30 = 475.
    EXPECT_FLOAT_EQ(items[0].rect.y, 540 - 35 - 30);
    EXPECT_FLOAT_EQ(items[0].rect.width, 50);
    EXPECT_FLOAT_EQ(items[0].rect.height, 30);
    EXPECT_EQ(items[0].sprite.shape, UiShape::RoundedRect);
    // Corner radii are in reference units too, so 20 becomes 10 pixels.
    EXPECT_FLOAT_EQ(items[0].sprite.cornerRadius, 10);
    EXPECT_EQ(items[0].sprite.fill.method, FillMethod::Radial);
    EXPECT_FLOAT_EQ(items[0].sprite.fill.amount, 1);
    // A label without a rect transform covers its button; its size scales with the canvas.
    EXPECT_EQ(items[1].kind, CanvasDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "Play");
    EXPECT_FLOAT_EQ(items[1].rect.x, items[0].rect.x);
    EXPECT_FLOAT_EQ(items[1].rect.width, items[0].rect.width);
    EXPECT_FLOAT_EQ(items[1].style.size, 20);
    // The single anchor value is split into separate horizontal and vertical alignments.
    EXPECT_EQ(items[1].style.align, TextAlign::Right);
    EXPECT_EQ(items[1].style.valign, TextVAlign::Bottom);
}

} // namespace
