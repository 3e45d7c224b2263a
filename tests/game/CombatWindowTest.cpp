// Combat in a real (hidden) window: the keyboard's K, O, P and L as the desktop sends them punch, aim, fire and
// reload; the crosshair turns red over an enemy at the screen's centre, and aimed with aim assist the marker
// sits over the enemy instead.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CombatScene.h"
#include "content/DesktopKeys.h"
#include "engine/render/WindowPresenter.h"
#include "engine/ui/Screen.h"
#include "tests/support/HiddenPresenter.h"
#include "tests/support/PngPixels.h"

using namespace engine;
using testing_support::PngPixels;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct CombatWindowTest : CombatScene {
    std::unique_ptr<WindowPresenter> presenter;

    void SetUp() override {
        CombatScene::SetUp();
        std::string why;
        presenter = testing_support::open_hidden_presenter(kWidth, kHeight, why);
        if (!presenter) GTEST_SKIP() << why;
        presenter->window().pollEvents(nullptr);
        content::bind_desktop_keys();
        stepInput = false;
        build();
    }
    void TearDown() override {
        presenter.reset();
        Input::ClearBindings();
        CombatScene::TearDown();
    }
    // Frames as the program runs them: window events in, the input step, the world, the picture.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            presenter->pump();
            Input::BeginFrame();
            World::get().frame(kDt);
            presenter->present();
        }
    }
    static void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void tap(SDL_Scancode code) {
        key(code, true);
        step();
        key(code, false);
        step();
    }
    PngPixels shot(const char* name) {
        const auto path = std::filesystem::temp_directory_path() / name;
        EXPECT_TRUE(presenter->screenshot(path.string()));
        return PngPixels::load(path.string());
    }
    // The screen point of a world point, rows from the top as the picture has them.
    static std::pair<int, int> pixel_of(Vector3 world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {int(s.x), Screen::height - 1 - int(s.y)};
    }
};

TEST_F(CombatWindowTest, TheKeysPunchAimFireAndReload) {
    auto* anim = player->GetComponent<Animator>();
    tap(SDL_SCANCODE_K);
    EXPECT_TRUE(tpc->isFighting);
    step(8);
    EXPECT_EQ(anim->currentStateName(0), "Punch_1");
    step(60);
    wheel->Set_Equip(0);
    tap(SDL_SCANCODE_O);
    EXPECT_TRUE(tpc->isAiming);
    key(SDL_SCANCODE_P, true);
    step(40);
    EXPECT_TRUE(tps->isShooting);
    EXPECT_LT(gun(0)->current_Clip, 30);
    key(SDL_SCANCODE_P, false);
    step(2);
    EXPECT_FALSE(tps->isShooting);
    tap(SDL_SCANCODE_L);
    EXPECT_EQ(gun(0)->current_Clip, 30);
    tap(SDL_SCANCODE_O);
    EXPECT_FALSE(tpc->isAiming);
}

TEST_F(CombatWindowTest, TheCrosshairIsRedOverAnEnemyAndAimAssistMarksIt) {
    wheel->Set_Equip(0);
    step(3);
    const Ray centre = Camera::main()->ScreenPointToRay({Screen::width * 0.5f, Screen::height * 0.5f, 0});
    Vector3 at = centre.GetPoint(10);
    at.y -= 1.2f;
    enemy(at);
    step(3);
    PngPixels picture = shot("combat-crosshair.png");
    ASSERT_FALSE(picture.empty());
    const auto c = picture.at(picture.width / 2, picture.height / 2);
    EXPECT_GT(c[0], 200);
    EXPECT_LT(c[1], 60);
    EXPECT_LT(c[2], 60);

    // Aimed with assist: no crosshair; the marker over the enemy.
    tps->SetAiming();
    step(30);
    EXPECT_FALSE(tps->crossHair->activeSelf());
    ASSERT_TRUE(tps->debugAim->gameObject()->activeSelf());
    picture = shot("combat-assist.png");
    const auto [mx, my] = pixel_of(tps->hitPoint->position());
    const auto m = picture.at(mx, my);
    EXPECT_GT(m[0], 200) << mx << "," << my;
    EXPECT_LT(m[1], 90);
}

} // namespace
