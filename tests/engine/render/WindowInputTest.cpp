// Window events as the game sees them: key names, the pointer, mouse axes, focus, pause and quit.
#include <gtest/gtest.h>

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_scancode.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/KeyMap.h"
#include "engine/render/WindowInput.h"
#include "engine/ui/Screen.h"

using namespace engine;
using T = WindowEvent::Type;

namespace {

// Hand-made window events go into a WindowInput, and the tests check what comes out: the static
// Input state, the callbacks on a scene component, and the quit flag. Events take effect in two
// steps: handle() takes them, and Input::BeginFrame() comes before keys, buttons or axes are read.
// Mouse motion needs endFrame() as well, before that BeginFrame(). Input and World are static and
// shared between tests, so the fixture resets them before and after each of its tests.
struct AppEvents : Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

// Fields not set here keep WindowEvent's own defaults; repeat marks a press that comes from the
// keyboard's auto-repeat.
WindowEvent key(T type, SDL_Scancode sc, bool repeat = false) {
    WindowEvent e;
    e.type = type;
    e.scancode = int(sc);
    e.repeat = repeat;
    return e;
}

// x and y are a window position with y counted down from the top. dx and dy are relative motion
// and independent of it: the axes test moves by dx while x stays 0.
WindowEvent mouse(T type, int x, int y, int button = 0, int dx = 0, int dy = 0) {
    WindowEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    e.dx = dx;
    e.dy = dy;
    return e;
}

WindowEvent plain(T type) {
    WindowEvent e;
    e.type = type;
    return e;
}

struct WindowInputTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Input::Reset();
        Input::ClearBindings();
    }
    void TearDown() override {
        Input::Reset();
        World::reset();
    }
    // googletest builds a new fixture object for each test, so motion and the quit request never
    // carry over from the one before.
    WindowInput in;
};

TEST(KeyMap, NamesTheKeysTheGameReads) {
    struct Case { SDL_Scancode sc; const char* name; };
    const Case cases[] = {
        {SDL_SCANCODE_A, "A"},           {SDL_SCANCODE_Z, "Z"},           {SDL_SCANCODE_F, "F"},
        {SDL_SCANCODE_1, "1"},           {SDL_SCANCODE_0, "0"},           {SDL_SCANCODE_F1, "F1"},
        {SDL_SCANCODE_F12, "F12"},       {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_SPACE, "Space"},
        {SDL_SCANCODE_LSHIFT, "LeftShift"}, {SDL_SCANCODE_RSHIFT, "RightShift"},
        {SDL_SCANCODE_LCTRL, "LeftControl"}, {SDL_SCANCODE_LALT, "LeftAlt"},
        {SDL_SCANCODE_PAGEUP, "PageUp"}, {SDL_SCANCODE_PAGEDOWN, "PageDown"},
        {SDL_SCANCODE_UP, "UpArrow"},    {SDL_SCANCODE_LEFT, "LeftArrow"}, {SDL_SCANCODE_RETURN, "Return"},
        {SDL_SCANCODE_TAB, "Tab"},       {SDL_SCANCODE_BACKSPACE, "Backspace"},
        {SDL_SCANCODE_F13, ""},          {SDL_SCANCODE_UNKNOWN, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyMap::nameOfScancode(int(c.sc)), c.name) << int(c.sc);
    // SDL numbers the buttons left 1, middle 2, right 3, while the names put right before middle,
    // so subtracting one from the SDL number would swap Mouse1 and Mouse2.
    EXPECT_EQ(KeyMap::nameOfMouseButton(SDL_BUTTON_LEFT), "Mouse0");
    EXPECT_EQ(KeyMap::nameOfMouseButton(SDL_BUTTON_RIGHT), "Mouse1");
    EXPECT_EQ(KeyMap::nameOfMouseButton(SDL_BUTTON_MIDDLE), "Mouse2");
    EXPECT_EQ(KeyMap::nameOfMouseButton(8), "");
}

TEST_F(WindowInputTest, KeysAndTheirBindingsGoDownAndUpOnceDespiteAutoRepeat) {
    Input::BindKeyToButton("Space", "Jump");
    Input::BindKeyToAxis("A", "Horizontal", -1);
    in.handle(key(T::KeyDown, SDL_SCANCODE_SPACE));
    in.handle(key(T::KeyDown, SDL_SCANCODE_A));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);

    // The key is still held, so the button must stay down while its "down" edge, already reported
    // in the frame before, must not fire again.
    in.handle(key(T::KeyDown, SDL_SCANCODE_SPACE, true));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump")) << "a repeat is no new press";

    in.handle(key(T::KeyUp, SDL_SCANCODE_SPACE));
    in.handle(key(T::KeyUp, SDL_SCANCODE_A));
    in.handle(key(T::KeyUp, SDL_SCANCODE_B));  // never pressed: ignored
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetKey("Space"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(Input::GetKeyUp("B"));
}

TEST_F(WindowInputTest, TheMouseIsThePointerWithItsOriginBottomLeft) {
    in.handle(mouse(T::MouseMove, 10, 0));
    Input::BeginFrame();
    // The vertical flip is height - 1 - y: row 0 becomes height - 1, and the last row, used below,
    // becomes 0.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, float(Screen::height - 1)));

    // No move event comes before this press, so the pointer must take its position from the button
    // event itself.
    in.handle(mouse(T::MouseDown, 100, Screen::height - 1, SDL_BUTTON_LEFT));
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKey("Mouse0"));

    // A release and a press of different buttons within one frame must both be reported.
    in.handle(mouse(T::MouseUp, 120, 500, SDL_BUTTON_LEFT));
    in.handle(mouse(T::MouseDown, 120, 500, SDL_BUTTON_RIGHT));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(WindowInputTest, MouseAxesCarryOneFramesMotionThenFallBackToZero) {
    // Motion adds up over the frame: 5 + 15 gives 20 across, and 2 - 6 gives -4 down the window,
    // which turns into +4 because the axis points up.
    in.handle(mouse(T::MouseMove, 0, 0, 0, 5, 2));
    in.handle(mouse(T::MouseMove, 0, 0, 0, 15, -6));
    in.endFrame();
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20 * in.mouseSensitivity);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 4 * in.mouseSensitivity) << "moving up is positive";
    // No motion came in since the last endFrame(), so this call must set the axes back to 0
    // instead of leaving the old sum in place.
    in.endFrame();
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0);
}

TEST_F(WindowInputTest, FocusLossReleasesHeldKeysAndWindowStatesBecomeApplicationEvents) {
    // No World frame runs in this test, so the callbacks have to reach the probe from within
    // handle() itself.
    auto* probe = GameObject::Create("Probe")->AddComponent<AppEvents>();
    in.handle(key(T::KeyDown, SDL_SCANCODE_W));
    in.handle(mouse(T::MouseDown, 1, 1, SDL_BUTTON_LEFT));
    Input::BeginFrame();
    in.handle(plain(T::FocusLost));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey("W")) << "its release would never arrive";
    EXPECT_FALSE(Input::GetKey("Mouse0"));
    in.handle(key(T::KeyUp, SDL_SCANCODE_W));  // the late release changes nothing
    // Each state is sent twice but must be announced once: a second Minimised while paused, or a
    // second Restored while running, adds nothing to the list.
    in.handle(plain(T::Minimised));
    in.handle(plain(T::Minimised));
    in.handle(plain(T::Restored));
    in.handle(plain(T::Restored));
    in.handle(plain(T::FocusGained));
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_FALSE(in.quitRequested());
    in.handle(plain(T::Quit));
    EXPECT_TRUE(in.quitRequested());
}

} // namespace
