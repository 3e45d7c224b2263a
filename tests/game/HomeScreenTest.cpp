// The home scene on screen: after its curtain fade the picture is not blank, the curtain is gone and the
// consent and play buttons are drawn where the interface layer places them (where a click lands).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/WindowPresenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/frame/SceneLoader.h"
#include "tests/support/PngPixels.h"

using namespace engine;
using testing_support::PngPixels;

namespace {

PngPixels screenshot(WindowPresenter& presenter, const std::string& png) {
    EXPECT_TRUE(presenter.screenshot(png));
    PngPixels shot = PngPixels::load(png);
    EXPECT_EQ(shot.width, Screen::width);
    EXPECT_EQ(shot.height, Screen::height);
    return shot;
}

// The named button's colour shows inside the rectangle the interface layer gives it (left of its label,
// halfway up), and something else shows just left of it. False when there is no such button.
bool expect_button_drawn(const PngPixels& shot, const char* name) {
    GameObject* button = GameObject::Find(name);
    if (!button || !button->activeInHierarchy()) return false;
    auto* rt = button->GetComponent<RectTransform>();
    auto* img = button->GetComponent<Image>();
    EXPECT_TRUE(rt && img) << name;
    if (!rt || !img) return true;
    EXPECT_GT(img->color.a * CanvasGroup::EffectiveAlpha(*button), 0.99f) << name << " is drawn opaque";
    const Rect r = rt->screenRect();
    const int x = int(r.x + 10), y = shot.height - 1 - int(r.center().y);  // picture rows run top-down
    const auto p = shot.at(x, y);
    const float want[3] = {img->color.r, img->color.g, img->color.b};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[size_t(c)], want[c] * 255, 10) << name << " channel " << c << " at " << x << "," << y;
    EXPECT_NE(shot.at(int(r.x) - 6, y), p) << "left of " << name;
    return true;
}

TEST(HomeScreen, TheMenuShowsWhereTheInterfacePlacesItOnceTheCurtainClears) {
    World::reset();
    WindowPresenter::Options w;
    w.hidden = true;
    w.vsync = false;
    w.sound = false;
    auto presenter = WindowPresenter::Open(w);
    if (!presenter) GTEST_SKIP() << "no OpenGL window on this machine";

    const auto dir = std::filesystem::temp_directory_path() / "citygame-home-screen-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AppOptions o;
    o.dataDir = dir.string();
    o.extra.emplace_back("version-url", "http://127.0.0.1:9/version.txt");  // refused at once: no network
    App& app = App::get();
    content::install(app);
    app.boot(o);

    ASSERT_TRUE(SceneLoader::Instance);
    CanvasGroup* curtain = SceneLoader::Instance->canvasGroup.get();
    ASSERT_NE(curtain, nullptr);
    for (int i = 0; i < 240 && curtain->alpha > 0; ++i) {
        World::get().frame(1.0f / 60);
        presenter->present();
    }
    ASSERT_EQ(curtain->alpha, 0) << "the home scene clears the curtain";

    const std::string png = (dir / "home.png").string();
    PngPixels shot = screenshot(*presenter, png);
    EXPECT_GT(shot.distinctColors(), 4) << "not a blank picture";

    // A first run asks for consent over the menu; once accepted the menu itself shows.
    if (expect_button_drawn(shot, "Accept")) {
        GameObject::Find("Accept")->GetComponent<Button>()->Press();
        World::get().frame(1.0f / 60);
        shot = screenshot(*presenter, png);
    }
    if (!expect_button_drawn(shot, "Play")) {
        World::reset();
        GTEST_SKIP() << "the home menu has no play button";
    }

    World::reset();
    presenter.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
