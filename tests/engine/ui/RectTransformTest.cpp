// Rectangles from anchors, pivots, sizes and scales; screen-to-rectangle conversion; the canvas scale.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Builds a canvas and widgets through the fixture, then compares the computed rectangles with
// pixel values worked out by hand. Screen rectangles have their origin at the bottom left with y
// pointing up, while local ones are measured from the pivot in unscaled units. Tests that need
// another canvas scale change the static screen size before they read a rectangle, and the fixture
// puts the headless size back around each test.
struct RectTest : UiFixture {};

void expect_rect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTest, CanvasScaleFollowsTheScreenAgainstTheReference) {
    struct Case { int w, h; float match, scale; };
    // At 960x1080 the width ratio is 0.5 and the height ratio 1. Match 0 takes the first, match 1
    // the second, and 0.5 gives their geometric mean, sqrt(0.5 * 1) = 0.707, not the plain average
    // 0.75.
    for (Case c : {Case{1920, 1080, 0.5f, 1}, Case{3840, 2160, 0.5f, 2}, Case{960, 1080, 0, 0.5f},
                   Case{960, 1080, 1, 1}, Case{960, 1080, 0.5f, std::sqrt(0.5f)}, Case{1280, 720, 0.5f, 2.f / 3}}) {
        Screen::width = c.w;
        Screen::height = c.h;
        Canvas* cv = canvas("C")->GetComponent<Canvas>();
        cv->matchWidthOrHeight = c.match;
        EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(RectTest, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case { Vector2 aMin, aMax, pivot, size, pos; float x, y, w, h; };
    // The corner is anchor point + position - pivot * size. For the top-right case x is 1920 - 10
    // - 300 = 1610 and y is 1080 - 20 - 50 = 1010. With stretched anchors the size is added to the
    // anchored span, so -40 leaves 1920 - 40 = 1880.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, 860, 490, 200, 100},      // centred
        {{0, 0}, {0, 0}, {0, 0}, {300, 50}, {10, 20}, 10, 20, 300, 50},                         // bottom-left corner
        {{1, 1}, {1, 1}, {1, 1}, {300, 50}, {-10, -20}, 1610, 1010, 300, 50},                   // top-right corner
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, 20, 20, 1880, 1040},                 // stretched, inset
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, 0, 960, 1920, 120},                       // top band
    };
    for (const Case& c : cases) {
        World::reset();
        GameObject* w = widget("W", canvas("C"));
        auto* rt = w->GetComponent<RectTransform>();
        rt->anchorMin = c.aMin;
        rt->anchorMax = c.aMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.size;
        rt->anchoredPosition = c.pos;
        expect_rect(rt->screenRect(), c.x, c.y, c.w, c.h);
        // The local rectangle has its origin at the pivot: a width of 200 with pivot 0.5 starts at
        // -100, and a width of 300 with pivot 1 at -300.
        Rect local = rt->rect();
        EXPECT_NEAR(local.width, c.w, 1e-3f);
        EXPECT_NEAR(local.x, -c.pivot.x * c.w, 1e-3f);
    }
}

TEST_F(RectTest, ChildrenNestAndScaleWithTheCanvasAndTheirParents) {
    Screen::width = 3840;
    Screen::height = 2160;   // scale factor 2
    GameObject* panel = widget("Panel", canvas("C"), {0, 0}, {400, 200});
    GameObject* child = widget("Child", panel);
    auto* rt = child->GetComponent<RectTransform>();
    // The child's centre lies 25 units, or 50 pixels, inside the panel's top-right corner at
    // (2320, 1280). Its 100 pixel square therefore ends flush with that corner.
    rt->Place({1, 1}, {-25, -25}, {50, 50});
    expect_rect(panel->GetComponent<RectTransform>()->screenRect(), 1520, 880, 800, 400);
    expect_rect(rt->screenRect(), 2320 - 100, 1280 - 100, 100, 100);
    // An object without a rect transform covers its parent; a parent's scale carries into its children.
    GameObject* plain = GameObject::Create("Plain", panel->transform());
    expect_rect(RectTransform::PlacementOf(plain->transform()).pixels, 1520, 880, 800, 400);
    panel->transform()->set_localScale({0.5f, 0.5f, 1});
    expect_rect(panel->GetComponent<RectTransform>()->screenRect(), 1720, 980, 400, 200);
    // The halved panel has its top-right corner at (2120, 1180), and the child, now 50 pixels
    // wide, still touches it.
    expect_rect(rt->screenRect(), 1920 + 200 - 50, 1080 + 100 - 50, 50, 50);
    EXPECT_NEAR(rt->rect().width, 50, 1e-4f);   // its own units do not change with scale
}

TEST_F(RectTest, ScreenPointToLocalPointMeasuresFromThePivotInOwnUnits) {
    Screen::width = 3840;
    Screen::height = 2160;
    GameObject* w = widget("W", canvas("C"), {100, 0}, {200, 100});
    auto* rt = w->GetComponent<RectTransform>();
    rt->pivot = {0, 0};   // bottom-left corner at centre + (100, 0) reference units, minus nothing
    Vector2 local;
    struct Case { Vector2 screen, local; };
    // The pivot sits at 1920 + 100 * 2 = 2120 pixels. The second point is 400 by 200 pixels away,
    // which is (200, 100) units at scale 2. The third lies outside the rectangle and still
    // converts, with a negative x.
    for (Case c : {Case{{2120, 1080}, {0, 0}}, Case{{2520, 1280}, {200, 100}}, Case{{1920, 1080}, {-100, 0}}}) {
        ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, c.screen, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    }
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(rt, {2300, 1100}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(rt, {2000, 1100}));
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(nullptr, {0, 0}, local));
    // A zero scale cannot be inverted, so the conversion has to report failure instead of dividing
    // by it.
    w->transform()->set_localScale({0, 1, 1});
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {2120, 1080}, local));
}

TEST_F(RectTest, OffsetsMoveEdgesAndKeepTheOthers) {
    GameObject* w = widget("W", canvas("C"), {0, 0}, {200, 100});
    auto* rt = w->GetComponent<RectTransform>();
    Rect before = rt->screenRect();
    // Moving the lower-left offset must change size and position together, or the right edge would
    // move too. The canvas scale is 1 here, so 20 units are 20 pixels.
    rt->set_offsetMin(rt->offsetMin() + Vector2{20, 10});
    Rect after = rt->screenRect();
    EXPECT_NEAR(after.xMin(), before.xMin() + 20, 1e-3f);
    EXPECT_NEAR(after.yMin(), before.yMin() + 10, 1e-3f);
    EXPECT_NEAR(after.xMax(), before.xMax(), 1e-3f);
    rt->set_offsetMax(rt->offsetMax() + Vector2{-5, 5});
    EXPECT_NEAR(rt->screenRect().xMax(), before.xMax() - 5, 1e-3f);
    // Compared with the rectangle from before both edits, so this also shows that the second edit
    // kept the first.
    EXPECT_NEAR(rt->screenRect().xMin(), before.xMin() + 20, 1e-3f);
    EXPECT_NEAR(rt->screenRect().yMax(), before.yMax() + 5, 1e-3f);
}

} // namespace
