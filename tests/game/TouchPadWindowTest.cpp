// The look pad in a real (hidden) window: SDL mouse events, as the desktop sends them, turn the on-foot camera
// by the drag's share of the screen, while a click on a HUD button over the pad still presses the button.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "content/HudControls.h"
#include "content/MenuLayout.h"
#include "content/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/WindowPresenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TouchPad.h"
#include "game/player/ThirdPersonController.h"
#include "tests/support/HiddenPresenter.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kDt = 1.0f / 60;
// Where the button sits on the pad, in window pixels (origin top-left).
constexpr int kButtonX = 1100, kButtonY = 600;
// The canvas lays out in 1920 x 1080 reference units.
constexpr float kUnitsPerPixel = 1920.f / kWidth;

struct TouchPadWindowTest : ::testing::Test {
    std::unique_ptr<WindowPresenter> presenter;
    ThirdPersonController* tpc = nullptr;
    int clicks = 0;

    void SetUp() override {
        World::reset();
        Input::Reset();
        std::string why;
        presenter = testing_support::open_hidden_presenter(kWidth, kHeight, why);
        if (!presenter) GTEST_SKIP() << why;
        presenter->window().pollEvents(nullptr);

        World::get().begin_build();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->set_position({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
        GameObject* player = GameObject::Create("Player");
        player->AddComponent<CharacterController>();
        GameObject* target = GameObject::Create("CameraRoot", player->transform());
        tpc = player->AddComponent<ThirdPersonController>();
        tpc->VircamCameraTarget = target->transform();

        GameObject* hud = content::make_canvas("HUD", 10);
        Button* b = content::menu_button("Pause", hud->transform(), "II", {0, 0},
                                         {kButtonX * kUnitsPerPixel, (kHeight - kButtonY) * kUnitsPerPixel}, {120, 120});
        b->onClick.add(b, [this] { ++clicks; });
        content::make_touch_pad(hud);
        World::get().end_build();
        step();
    }
    void TearDown() override {
        presenter.reset();
        World::reset();
        Input::Reset();
    }

    // One frame as the program runs it: window events in, the input step, the world.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            presenter->pump();
            Input::BeginFrame();
            World::get().frame(kDt);
        }
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void button(bool down, int sdlButton, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = Uint8(sdlButton);
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void motion(int x, int y, int dx, int dy, Uint32 held) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        e.motion.state = held;
        push(e);
    }
    // Presses at `from`, moves in `steps` even frames by (dx, dy) window pixels, releases, lets the look settle.
    void drag(int sdlButton, int x, int y, int dx, int dy, int steps = 4) {
        const Uint32 held = SDL_BUTTON(sdlButton);
        motion(x, y, 0, 0, 0);
        button(true, sdlButton, x, y);
        step();
        for (int i = 1; i <= steps; ++i) {
            motion(x + dx * i / steps, y + dy * i / steps, dx / steps, dy / steps, held);
            step();
        }
        button(false, sdlButton, x + dx, y + dy);
        step(90);
    }
    float yaw() const { return tpc->_vircamTargetYaw; }
    float pitch() const { return tpc->_vircamTargetPitch; }
};

TEST_F(TouchPadWindowTest, DragsTurnTheCameraByTheirShareOfTheScreen) {
    ASSERT_EQ(Screen::width, kWidth);
    // Half the screen's width is 180 degrees at sensitivity 1; window rows grow downward, so a drag up is
    // negative dy and tips the camera up (pitch falls).
    struct Case {
        const char* what;
        int sdlButton, x, y, dx, dy;
        float sensitivity, yaw, pitch;
    } cases[] = {
        {"right button, right", SDL_BUTTON_RIGHT, 300, 300, 320, 0, 1, 90, 0},
        {"right button, up and left, anywhere", SDL_BUTTON_RIGHT, 200, 500, -160, -64, 1, -45, -18},
        {"right button at sensitivity 2", SDL_BUTTON_RIGHT, 300, 300, 160, 32, 2, 90, 18},
        {"left drag on the pad", SDL_BUTTON_LEFT, 900, 300, 160, 0, 1, 45, 0},
        {"left drag on the pad, down and left", SDL_BUTTON_LEFT, 1000, 200, -80, 48, 1, -22.5f, 13.5f},
        {"left drag off the pad turns nothing", SDL_BUTTON_LEFT, 300, 300, 320, -64, 1, 0, 0},
        {"middle button turns nothing", SDL_BUTTON_MIDDLE, 300, 300, 320, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tpc->Set_Main_Sensitivity(c.sensitivity);
        const float yaw0 = yaw(), pitch0 = pitch();
        drag(c.sdlButton, c.x, c.y, c.dx, c.dy);
        EXPECT_NEAR(yaw() - yaw0, c.yaw, 0.05f);
        EXPECT_NEAR(pitch() - pitch0, c.pitch, 0.05f);
        EXPECT_EQ(Input::GetAxis("TouchPad X"), 0) << "the axes fall to zero once the drag ends";
        EXPECT_EQ(Input::GetAxis("TouchPad Y"), 0);
        // Back to level for the next case.
        tpc->ChangeCamera_Angle(0, 0);
        step();
    }
}

TEST_F(TouchPadWindowTest, AClickOnAButtonOverThePadPressesItAndTurnsNothing) {
    drag(SDL_BUTTON_LEFT, kButtonX, kButtonY, 0, 0, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(yaw(), 0, 1e-4);
    EXPECT_NEAR(pitch(), 0, 1e-4);
}

} // namespace
