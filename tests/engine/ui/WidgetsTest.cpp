// Sliders, toggles and scrollbars: ranges, the change events (raised by the user's way in, not by code that
// restores a value), dragging, and what they show; the flattened draw list.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Drives each widget both through its setters and through pointer frames, and records the change
// events in a local list to tell silent changes from reported ones. Handle and fill positions are
// read back as anchors, which are fractions of the parent and not widget values. The last test
// builds the draw list from two canvases and checks its order, its colours and what is left out.
struct WidgetsTest : UiFixture {};

TEST_F(WidgetsTest, SliderClampsRoundsAndReportsOnlyUserChanges) {
    struct Case { float min, max; bool whole; float set, value; };
    // Out-of-range requests land on the nearer end: 0 becomes 0.1 and 9 becomes 3. Whole numbers
    // round 4.6 to 5. The last case has its ends swapped, and 2 still clamps to 1.
    for (Case c : {Case{0, 1, false, 0.25f, 0.25f}, Case{0.1f, 3, false, 0, 0.1f}, Case{0.1f, 3, false, 9, 3},
                   Case{0, 10, true, 4.6f, 5}, Case{1, 0, false, 2, 1}}) {
        World::reset();
        auto* s = widget("S", canvas("C"))->AddComponent<Slider>();
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        std::vector<float> heard;
        s->onValueChanged.add([&](float v) { heard.push_back(v); });
        s->SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.value);
        EXPECT_TRUE(heard.empty());
        // Puts the slider at a known start without an event, so that the next call is the one
        // being counted.
        s->SetValueWithoutNotify(c.min);
        float start = s->value();
        s->set_value(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.value);
        // Depends on the clamped value and not on the request: asking for 0 with a minimum of 0.1
        // leaves the slider at 0.1 and raises nothing, while 9 moves it to 3 and raises one event.
        size_t expected = s->value() != start ? 1 : 0;
        EXPECT_EQ(heard.size(), expected);
        s->set_value(c.set);   // no change, no event
        EXPECT_EQ(heard.size(), expected);
    }
}

TEST_F(WidgetsTest, DraggingASliderFollowsThePointerAndMovesItsFillAndHandle) {
    GameObject* w = widget("S", canvas("C"), {0, 0}, {400, 40});   // x from 760 to 1160
    auto* s = w->AddComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 2;
    GameObject* fill = widget("Fill", w);
    GameObject* handle = widget("Handle", w);
    s->fillRect = fill->GetComponent<RectTransform>();
    s->handleRect = handle->GetComponent<RectTransform>();
    std::vector<float> heard;
    s->onValueChanged.add([&](float v) { heard.push_back(v); });
    // (860 - 760) / 400 is 0.25 of the track, and the range 0 to 2 turns that into 0.5.
    pointer({860, 540}, true);     // a quarter along
    EXPECT_NEAR(s->value(), 0.5f, 1e-4f);
    // The pointer has left the slider's rectangle, but the button is still down, so the drag goes
    // on and clamps at the maximum.
    pointer({2000, 540}, true);    // dragged past the end
    EXPECT_NEAR(s->value(), 2, 1e-4f);
    pointer({2000, 540}, false);
    EXPECT_EQ(heard.size(), 2u);
    // Anchors hold the normalized position, so the value 2 of 2 shows as 1.
    EXPECT_NEAR(s->fillRect->anchorMax.x, 1, 1e-4f);
    EXPECT_NEAR(s->handleRect->anchorMin.x, 1, 1e-4f);
    s->interactable = false;
    // A press at the left end would give 0 if the slider still took input.
    pointer({760, 540}, true);
    EXPECT_NEAR(s->value(), 2, 1e-4f);
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject* w = widget("T", canvas("C"));
    auto* t = w->AddComponent<Toggle>();
    auto* mark = GameObject::Create("Mark", w->transform())->AddComponent<Image>();
    t->graphic = mark;
    std::vector<bool> heard;
    t->onValueChanged.add([&](bool on) { heard.push_back(on); });
    // Forces the starting state to off, so the tap below has to turn the toggle on.
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark->enabled);
    EXPECT_TRUE(heard.empty());
    tap(kCentre);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(mark->enabled);
    t->set_isOn(true);   // unchanged: silent
    // Pressing through code counts as a user change: it flips the toggle off and adds the second
    // event.
    EXPECT_TRUE(t->Press());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(WidgetsTest, ScrollbarValueSnapsToStepsAndPlacesItsHandle) {
    GameObject* w = widget("Bar", canvas("C"), {0, 0}, {1000, 40});   // x from 460 to 1460
    auto* bar = w->AddComponent<Scrollbar>();
    bar->size = 0.2f;
    bar->handleRect = widget("Handle", w)->GetComponent<RectTransform>();
    bar->SetValueWithoutNotify(0.5f);
    // The handle takes 0.2 of the track and leaves 0.8 for travel, so at value 0.5 it starts at
    // 0.5 * 0.8 = 0.4 and ends at 0.6.
    EXPECT_NEAR(bar->handleRect->anchorMin.x, 0.4f, 1e-4f);
    EXPECT_NEAR(bar->handleRect->anchorMax.x, 0.6f, 1e-4f);
    pointer({460 + 100, 540}, true);   // the handle's centre at the track's start
    EXPECT_NEAR(bar->value(), 0, 1e-4f);
    pointer({460 + 500, 540}, false);
    // Five steps lie 0.25 apart, counting both ends, so 0.3 snaps to 0.25.
    bar->numberOfSteps = 5;
    bar->set_value(0.3f);
    EXPECT_NEAR(bar->value(), 0.25f, 1e-4f);
    bar->set_value(-1);
    EXPECT_NEAR(bar->value(), 0, 1e-4f);
}

TEST_F(WidgetsTest, DrawListOrdersByCanvasThenTreeAndAppliesGroupAlpha) {
    // Created first but with the higher sorting order, so its items must come after those of the
    // other canvas.
    GameObject* top = canvas("Top", 5);
    GameObject* bottom = canvas("Bottom", 0);
    GameObject* panel = widget("Panel", bottom);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->GetComponent<Image>()->color = Color{1, 0, 0, 0.8f};
    auto* label = GameObject::Create("Label", panel->transform())->AddComponent<Text>();
    label->text = "hi";
    widget("Over", top);
    GameObject* hidden = widget("Hidden", top);
    hidden->AddComponent<CanvasGroup>()->alpha = 0;
    std::vector<UiDrawItem> items = UiDrawList::Build();
    // The group with alpha 0 adds no item. This must stop the test on a mismatch, because the
    // lines below index the list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].object->name, "Panel");
    // The image's own alpha 0.8 times the group's 0.5.
    EXPECT_NEAR(items[0].color.a, 0.4f, 1e-5f);
    EXPECT_EQ(items[1].text, label);
    EXPECT_FALSE(items[1].raycastTarget);
    EXPECT_EQ(items[2].object->name, "Over");
    Rect tl = UiDrawList::TopLeft(Rect{0, 0, 100, 50});
    // Flips y to count from the top: 1080 - 0 - 50 = 1030.
    EXPECT_FLOAT_EQ(tl.y, 1030);
}

} // namespace
