// Pointer routing: hit tests by canvas order and drawing order, handlers found at the press, clicks, and the
// curtain swallowing taps while it is visible.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

struct Pad : Component, PointerDownHandler, DragHandler, PointerUpHandler {
    std::vector<std::string> seen;
    std::vector<PointerEventData> data;
    void OnPointerDown(const PointerEventData& e) override { seen.push_back("down"); data.push_back(e); }
    void OnDrag(const PointerEventData& e) override { seen.push_back("drag"); data.push_back(e); }
    void OnPointerUp(const PointerEventData& e) override { seen.push_back("up"); data.push_back(e); }
};

struct EventSystemTest : UiFixture {};

TEST_F(EventSystemTest, DownDragAndUpGoToTheHandlerPressedEvenWhenThePointerLeavesIt) {
    GameObject* w = widget("Pad", canvas("C"), {0, 0}, {200, 200});
    auto* pad = w->AddComponent<Pad>();
    GameObject::Create("Label", w->transform())->AddComponent<Image>();   // a child hit finds the parent's handler
    pointer({960, 540}, true);
    pointer({990, 560}, true);
    pointer({990, 560}, true);    // no movement: no drag
    pointer({1500, 900}, true);   // outside: still dragged
    pointer({1500, 900}, false);
    ASSERT_EQ(pad->seen, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    EXPECT_EQ(pad->data[1].delta, (Vector2{30, 20}));
    EXPECT_EQ(pad->data[2].position, (Vector2{1500, 900}));
    EXPECT_EQ(pad->data[0].pointerId, -1);
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameButton) {
    GameObject* c = canvas("C");
    auto* b = widget("B", c)->AddComponent<Button>();
    int clicks = 0;
    b->onClick.add([&] { ++clicks; });
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
    pointer(kCentre, true);
    pointer({100, 100}, false);   // released elsewhere
    EXPECT_EQ(clicks, 1);
    b->interactable = false;
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TheTopmostTargetTakesTheHit) {
    struct Case { int lowOrder, highOrder; bool laterSibling; const char* expected; };
    // Two full-size widgets over one point: sorting order decides between canvases, drawing order within one.
    for (Case k : {Case{0, 5, false, "High"}, Case{5, 0, false, "Low"}, Case{0, 0, true, "Later"}}) {
        World::reset();
        GameObject* low = canvas("LowCanvas", k.lowOrder);
        widget("Low", low);
        if (k.laterSibling) widget("Later", low);
        else widget("High", canvas("HighCanvas", k.highOrder));
        GameObject* hit = EventSystem::Raycast(kCentre);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->name, k.expected);
    }
}

TEST_F(EventSystemTest, InactiveDisabledAndPassThroughWidgetsTakeNoHits) {
    enum class Change { None, Inactive, CanvasOff, ImageOff, NotTarget, GroupPassThrough, GroupClear };
    for (Change ch : {Change::None, Change::Inactive, Change::CanvasOff, Change::ImageOff, Change::NotTarget,
                      Change::GroupPassThrough, Change::GroupClear}) {
        World::reset();
        GameObject* c = canvas("C");
        GameObject* w = widget("W", c);
        auto* group = c->AddComponent<CanvasGroup>();
        switch (ch) {
        case Change::None: break;
        case Change::Inactive: w->SetActive(false); break;
        case Change::CanvasOff: c->GetComponent<Canvas>()->enabled = false; break;
        case Change::ImageOff: w->GetComponent<Image>()->enabled = false; break;
        case Change::NotTarget: w->GetComponent<Image>()->raycastTarget = false; break;
        case Change::GroupPassThrough: group->blocksRaycasts = false; break;
        case Change::GroupClear: group->alpha = 0; break;
        }
        EXPECT_EQ(EventSystem::Raycast(kCentre) != nullptr, ch == Change::None) << int(ch);
    }
}

// The fault mended: while the curtain is visible, a second tap cannot start a second overlay transition.
TEST_F(EventSystemTest, AVisibleCurtainSwallowsTapsAndAClearOneLetsThemThrough) {
    GameObject* menu = canvas("Menu");
    auto* open = widget("Open", menu)->AddComponent<Button>();
    GameObject* curtainCanvas = canvas("Curtain", 1000);
    auto* curtain = curtainCanvas->AddComponent<CanvasGroup>();
    curtain->alpha = 0;
    GameObject::Create("Black", curtainCanvas->transform())->AddComponent<Image>();   // covers the screen
    int transitions = 0;
    open->onClick.add([&] { ++transitions; curtain->alpha = 0.05f; });   // the fade's first step
    tap(kCentre);
    EXPECT_EQ(transitions, 1);
    tap(kCentre);
    EXPECT_FALSE(open->Press());   // the console's click is held back the same way
    EXPECT_EQ(transitions, 1);
    curtain->alpha = 0;
    EXPECT_TRUE(open->IsInteractable());
    tap(kCentre);
    EXPECT_EQ(transitions, 2);
}

TEST_F(EventSystemTest, ABlockingGroupAboveOnlyHoldsBackButtonsItCovers) {
    GameObject* menu = canvas("Menu");
    auto* under = widget("Under", menu, {0, 0})->AddComponent<Button>();
    auto* aside = widget("Aside", menu, {600, 0})->AddComponent<Button>();
    GameObject* popup = canvas("Popup", 10);
    GameObject* box = widget("Box", popup, {0, 0}, {300, 300});
    box->AddComponent<CanvasGroup>();
    EXPECT_FALSE(under->IsInteractable());
    EXPECT_TRUE(aside->IsInteractable());
    box->GetComponent<CanvasGroup>()->interactable = false;   // still visible and blocking
    EXPECT_FALSE(under->IsInteractable());
    box->SetActive(false);
    EXPECT_TRUE(under->IsInteractable());
}

TEST_F(EventSystemTest, PointerOverUiFollowsTheMouse) {
    widget("W", canvas("C"));
    pointer({10, 10}, false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    pointer(kCentre, false);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_FALSE(EventSystem::IsPointerOverUI(3));   // no such touch
}

} // namespace

// Two quarter wedges of one ring share the ring's square; the hit test follows each wedge's own shape.
TEST_F(EventSystemTest, AWedgeWithAHitThresholdTakesHitsOnlyOnItsShape) {
    GameObject* c = canvas("C");
    GameObject* under = widget("Under", c, {}, {600, 600});   // something beneath the ring's corners
    GameObject* top = widget("Top", c, {}, {400, 400});
    GameObject* right = widget("Right", c, {}, {400, 400});
    for (GameObject* w : {top, right}) {
        auto* img = w->GetComponent<Image>();
        img->shape = ImageShape::Wedge;
        img->innerRadius = 0.4f;
        img->span = 90;
        img->alphaHitThreshold = 0.1f;
        img->color = Color{1, 1, 1, 0.12f};   // an unselected tint is still a target
    }
    top->GetComponent<Image>()->startAngle = -45;
    right->GetComponent<Image>()->startAngle = 45;
    struct Case {
        const char* where;
        Vector2 at;
        GameObject* hit;
    } cases[] = {
        {"inside the top wedge", kCentre + Vector2{0, 150}, top},
        {"inside the right wedge", kCentre + Vector2{150, 0}, right},
        {"the top wedge's box corner lies in the right wedge", kCentre + Vector2{150, 60}, right},
        {"a box corner outside the ring", kCentre + Vector2{195, 195}, under},
        {"the hole in the middle", kCentre + Vector2{20, 20}, under},
        {"a quarter no wedge covers", kCentre + Vector2{-150, 0}, under},
    };
    for (const Case& k : cases) EXPECT_EQ(EventSystem::Raycast(k.at), k.hit) << k.where;
    // Without a threshold the whole rect of the topmost wedge takes the hit.
    right->GetComponent<Image>()->alphaHitThreshold = 0;
    EXPECT_EQ(EventSystem::Raycast(kCentre + Vector2{-150, 0}), right);
}

// Coverage follows the shape for every kind, rotation included.
TEST_F(EventSystemTest, ShapeCoverage) {
    const Rect r{0, 0, 200, 100};
    struct Case {
        ImageShape shape;
        float rotation;
        Vector2 at;
        float coverage;
    } cases[] = {
        {ImageShape::Rectangle, 0, {5, 5}, 1},
        {ImageShape::Circle, 0, {5, 5}, 0},
        {ImageShape::Circle, 0, {100, 95}, 1},
        {ImageShape::Triangle, 0, {100, 95}, 1},   // the apex points up
        {ImageShape::Triangle, 0, {20, 90}, 0},
        {ImageShape::Triangle, 180, {100, 5}, 1},
        {ImageShape::Arrow, 0, {100, 10}, 0},      // the notch in the base
        {ImageShape::Arrow, 0, {100, 80}, 1},
        {ImageShape::Arrow, 0, {20, 5}, 0},        // the notch reaches the base corners
        {ImageShape::Wedge, 0, {5, 5}, 0},         // a full ring's outside
        {ImageShape::Wedge, 0, {100, 50}, 1},
    };
    for (const Case& k : cases) {
        Image img;
        img.shape = k.shape;
        img.rotation = k.rotation;
        EXPECT_EQ(img.Coverage(r, k.at), k.coverage) << int(k.shape) << " at " << k.at.x << "," << k.at.y;
    }
}
