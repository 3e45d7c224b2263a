// The on-screen stick: dead zone, the cut at the edge, the handle, the run flag, snapping, axis options, the
// canvas scale, the mouse through the event system, and a stick outside any canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "game/player/FixedJoystick.h"

using namespace engine;

namespace {

// The stick's centre on a 1920 x 1080 screen and its radius, in pixels.
constexpr Vector2 kCentre{300, 300};
// Half the side of the square that build() places, so the stick spans 150 to 450 pixels on both
// axes and a drag of 75 reads as half a push.
constexpr float kRadius = 150;

struct JoystickTest : ::testing::Test {
    FixedJoystick* stick = nullptr;
    RectTransform* handle = nullptr;

    void SetUp() override {
        World::reset();
        Input::Reset();
        Screen::width = 1920;
        Screen::height = 1080;
    }
    // The screen size and input state are global to the process, so a size set by a test, such as
    // 3840 x 2160, would carry over into whatever runs next.
    void TearDown() override {
        Screen::width = Screen::kHeadlessWidth;
        Screen::height = Screen::kHeadlessHeight;
        World::reset();
        Input::Reset();
    }

    // A stick in the lower left of a canvas (or of nothing), started.
    void build(bool inCanvas = true, float handleRange = 1, float deadZone = 0) {
        // The references, range and dead zone are filled in before end_build() and the first
        // frame, because the stick's set-up reads them there: it centres the handle and takes
        // absolute values. The fixture's pointers are replaced on each call, so a loop can build
        // one stick per case.
        World::get().begin_build();
        GameObject* hud = GameObject::Create("HUD");
        if (inCanvas) hud->AddComponent<Canvas>();
        GameObject* o = GameObject::Create("Fixed Joystick", hud->transform());
        auto* base = o->AddComponent<RectTransform>();
        base->Place({0, 0}, kCentre, {2 * kRadius, 2 * kRadius});
        o->AddComponent<Image>()->shape = ImageShape::Circle;
        GameObject* h = GameObject::Create("Handle", o->transform());
        handle = h->AddComponent<RectTransform>();
        handle->Place({0, 0}, {40, 40}, {100, 100});   // set-up centres it
        h->AddComponent<Image>()->shape = ImageShape::Circle;
        stick = o->AddComponent<FixedJoystick>();
        stick->background = base;
        stick->handle = handle;
        stick->handleRange = handleRange;
        stick->deadZone = deadZone;
        World::get().end_build();
        World::get().frame(1.0f / 60);
    }

    // Calls the stick directly, past the event system. The offset is in screen pixels, which equal
    // canvas units at 1920 x 1080.
    void drag(Vector2 offset) { stick->OnDrag({kCentre + offset, {}, 0}); }
    // An offset at an angle measured clockwise from straight up, hence sine for x and cosine for
    // y: at(90, 0.5f) is (75, 0), half a push to the right.
    static Vector2 at(float degreesFromUp, float fraction) {
        float a = degreesFromUp * 3.14159265f / 180;
        return {std::sin(a) * kRadius * fraction, std::cos(a) * kRadius * fraction};
    }
};

TEST_F(JoystickTest, SetUpCentresTheHandleAndTakesAbsoluteValues) {
    build(true, -0.8f, -0.25f);
    EXPECT_FLOAT_EQ(stick->HandleRange(), 0.8f);
    EXPECT_FLOAT_EQ(stick->DeadZone(), 0.25f);
    EXPECT_EQ(handle->anchorMin, Vector2(0.5f, 0.5f));
    EXPECT_EQ(handle->anchorMax, Vector2(0.5f, 0.5f));
    EXPECT_EQ(handle->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(handle->anchoredPosition, Vector2::zero());
}

TEST_F(JoystickTest, InputAndHandleFollowThePointer) {
    struct Case {
        const char* name;
        float handleRange, deadZone;
        Vector2 offset;
        Vector2 input, handlePos;
    };
    // Input is the offset divided by the radius. 30 / 150 = 0.2 does not exceed the dead zone and
    // gives nothing, while 31.5 / 150 = 0.21 passes unchanged instead of being rescaled from zero.
    // The aslant push is (2, -2), cut to length 1 as (0.70711, -0.70711); the handle then moves
    // 150 * 0.8 times that, 84.853 on each axis.
    const Case cases[] = {
        {"inside the dead zone", 1, 0.2f, {20, 10}, {0, 0}, {0, 0}},
        {"on the dead zone's edge", 1, 0.2f, {30, 0}, {0, 0}, {0, 0}},
        {"just past the dead zone", 1, 0.2f, {31.5f, 0}, {0.21f, 0}, {31.5f, 0}},
        {"half way", 1, 0, {-75, 0}, {-0.5f, 0}, {-75, 0}},
        {"half way, short handle", 0.5f, 0, {0, 75}, {0, 0.5f}, {0, 37.5f}},
        {"beyond the edge", 1, 0, {450, 0}, {1, 0}, {150, 0}},
        {"beyond the edge, aslant", 0.8f, 0, {300, -300}, {0.70711f, -0.70711f}, {84.853f, -84.853f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(true, c.handleRange, c.deadZone);
        drag(c.offset);
        EXPECT_NEAR(stick->Horizontal(), c.input.x, 1e-4);
        EXPECT_NEAR(stick->Vertical(), c.input.y, 1e-4);
        EXPECT_NEAR(handle->anchoredPosition.x, c.handlePos.x, 1e-3);
        EXPECT_NEAR(handle->anchoredPosition.y, c.handlePos.y, 1e-3);
        // The direction keeps within the unit circle; the small excess allows for rounding when a
        // long push is cut.
        EXPECT_LE(stick->Direction().magnitude(), 1.0001f);
    }
}

TEST_F(JoystickTest, RunPastSevenTenthsAndKeptAfterRelease) {
    build();
    // The order matters: the last step shows a gentler drag clearing a flag that the two before it
    // had set.
    const struct { float fraction; bool run; } steps[] = {{0.69f, false}, {0.71f, true}, {2, true}, {0.3f, false}};
    for (auto s : steps) {
        drag(at(45, s.fraction));
        EXPECT_EQ(stick->Run(), s.run) << s.fraction;
    }
    // Sets the flag again, since the loop ended with it cleared, so that the release has something
    // to keep.
    drag(at(45, 0.9f));
    stick->OnPointerUp({kCentre, {}, 0});
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_EQ(handle->anchoredPosition, Vector2::zero());
    EXPECT_TRUE(stick->Run()) << "the released stick keeps the last drag's flag";
}

TEST_F(JoystickTest, SnappingOnBothAxesGoesByTheAngleFromUp) {
    struct Case {
        float degrees;
        float h, v;
    };
    // Pairs of angles close in on each switch: horizontal turns on between 22 and 30 degrees,
    // vertical drops to 0 between 67 and 80 and turns negative between 100 and 113. Negative
    // angles mirror this to the left.
    const Case cases[] = {
        {0, 0, 1},     {22, 0, 1},   {30, 1, 1},    {67, 1, 1},   {80, 1, 0},  {100, 1, 0},
        {113, 1, -1},  {158, 0, -1}, {180, 0, -1},  {-30, -1, 1}, {-80, -1, 0}, {-150, -1, -1},
    };
    build();
    stick->set_SnapX(true);
    stick->set_SnapY(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Half a push still reads as a full 1, so snapping discards the length and the results can
        // be compared exactly.
        drag(at(c.degrees, 0.5f));
        EXPECT_EQ(stick->Horizontal(), c.h);
        EXPECT_EQ(stick->Vertical(), c.v);
    }
    drag({0, 0});
    EXPECT_EQ(stick->Direction(), Vector2::zero()) << "no input snaps to nothing";
}

TEST_F(JoystickTest, AxisOptionsKeepTheStickOnOneAxis) {
    struct Case {
        const char* name;
        ::AxisOptions axes;
        bool snap;
        Vector2 expected;
    };
    // The drag of (60, -30) is (0.4, -0.2) of the radius. The excluded axis reads 0, and snapping
    // stretches the remaining one to a whole 1 or -1.
    const Case cases[] = {
        {"both", ::AxisOptions::Both, false, {0.4f, -0.2f}},
        {"horizontal", ::AxisOptions::Horizontal, false, {0.4f, 0}},
        {"vertical", ::AxisOptions::Vertical, false, {0, -0.2f}},
        {"horizontal, snapped", ::AxisOptions::Horizontal, true, {1, 0}},
        {"vertical, snapped", ::AxisOptions::Vertical, true, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        stick->set_AxisOptions(c.axes);
        stick->set_SnapX(c.snap);
        stick->set_SnapY(c.snap);
        drag({60, -30});
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-5);
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-5);
        if (c.axes == ::AxisOptions::Vertical) {
            EXPECT_EQ(handle->anchoredPosition.x, 0);
        }
    }
}

TEST_F(JoystickTest, ALargerScreenScalesTheStickWithTheCanvas) {
    // Set before build(), whose frame is the first one to run with the larger screen.
    Screen::width = 3840;
    Screen::height = 2160;
    build();
    // Centre and radius double in pixels; the same push in reference units reads the same.
    stick->OnDrag({kCentre * 2 + Vector2{150, 0}, {}, 0});
    // The radius is now 300 pixels, so 150 pixels is half a push; the handle moves 75 because its
    // position is in canvas units, not pixels.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5);
    EXPECT_NEAR(handle->anchoredPosition.x, 75, 1e-3);
}

TEST_F(JoystickTest, TheMouseDrivesItThroughTheEventSystem) {
    build();
    // Posted events are taken up by BeginFrame(), and Process() then passes them to the stick, so
    // each step needs the three in this order. The press lands inside the stick and counts as a
    // drag at once: 30 / 150 = 0.2 and 60 / 150 = 0.4.
    Input::PostMouse(kCentre + Vector2{30, 60});
    Input::PostKey("Mouse0", true);
    Input::BeginFrame();
    EventSystem::Process();
    EXPECT_NEAR(stick->Horizontal(), 0.2f, 1e-5);
    EXPECT_NEAR(stick->Vertical(), 0.4f, 1e-5);

    // The button is still held. The pointer is now at y = 0, below the stick's rectangle, yet the
    // drag goes on and -2 is cut to -1.
    Input::PostMouse(kCentre + Vector2{0, -300});
    Input::BeginFrame();
    EventSystem::Process();
    EXPECT_NEAR(stick->Vertical(), -1, 1e-5);
    EXPECT_TRUE(stick->Run());

    Input::PostKey("Mouse0", false);
    Input::BeginFrame();
    EventSystem::Process();
    EXPECT_EQ(stick->Direction(), Vector2::zero());
}

TEST_F(JoystickTest, OutsideACanvasItSaysSoAndStaysStill) {
    // Messages logged before this point are left out of the search, so the error must come from
    // this build.
    size_t mark = Log::lines().size();
    build(false);
    ASSERT_TRUE(Log::contains("The Joystick is not placed inside a canvas", mark));
    EXPECT_EQ(Log::lines().back().level, LogLevel::Error);
    // This drag would read 0.67 on a working stick.
    drag({100, 0});
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_FALSE(stick->Run());
}

} // namespace
