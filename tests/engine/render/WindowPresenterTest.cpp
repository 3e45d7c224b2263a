// The presenter draws the scene's cameras and canvases into a hidden window; pixels are read back from PNGs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/WindowPresenter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/support/PngPixels.h"
#include "tests/support/HiddenPresenter.h"

using namespace engine;
using testing_support::PngPixels;

namespace {

// Small scenes are drawn through a WindowPresenter and judged by their pixels and by the
// presenter's draw counts. Usually a test builds objects in the World, shot() runs a frame and
// brings the picture back through a PNG, and expectColor() samples it. The test of present()
// captures the pixels directly, and the one on batches reads only the counts. Pictures count rows
// from the top, while cameras and canvases count from the bottom, so sample points are flipped in
// between.
constexpr int kWidth = 320, kHeight = 240;

struct WindowPresenterTest : ::testing::Test {
    std::unique_ptr<WindowPresenter> presenter;
    std::string png;

    void SetUp() override {
        World::reset();
        std::string why;
        presenter = testing_support::open_hidden_presenter(kWidth, kHeight, why);
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does.
        // It copes with the null presenter, since resetting a null unique_ptr does nothing, and it
        // ignores the result of std::remove.
        if (!presenter) GTEST_SKIP() << why;
        // The test's name is part of the path, so tests of this fixture do not share a picture.
        png = (std::filesystem::temp_directory_path() /
               ("presenter-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                  .string();
        // Full ambient light and no sun: surfaces show exactly their colour.
        RenderSettings::ambientLight = Color::white();
    }
    void TearDown() override {
        // The presenter is destroyed first, while the scene it draws still exists.
        presenter.reset();
        World::reset();
        std::remove(png.c_str());
    }

    // Each call overwrites the same PNG but returns the pixels in memory, so an earlier picture
    // can still be compared with a later one. The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    PngPixels shot() {
        World::get().frame(1.0f / 60);
        EXPECT_TRUE(presenter->screenshot(png));
        PngPixels p = PngPixels::load(png);
        EXPECT_EQ(p.width, Screen::width);
        EXPECT_EQ(p.height, Screen::height);
        return p;
    }

    // The camera stands at z = -5 and looks along +z, so an object at the origin is 5 units ahead.
    static Camera* camera(const std::string& name, Color background) {
        GameObject* o = GameObject::Create(name);
        o->transform()->set_position({0, 0, -5});
        auto* c = o->AddComponent<Camera>();
        c->backgroundColor = background;
        return c;
    }

    // x and y are picture coordinates, with row 0 at the top. Each of red, green and blue may be
    // off by up to 8 of 255; alpha is not compared.
    static void expectColor(const PngPixels& p, int x, int y, std::array<int, 3> rgb, const char* what) {
        const auto got = p.at(x, y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[size_t(i)], rgb[size_t(i)], 8)
                << what << " at (" << x << ", " << y << "): " << got[0] << "," << got[1] << "," << got[2];
    }
};

TEST_F(WindowPresenterTest, DrawsRenderersThroughEachCameraIntoItsRectangle) {
    ASSERT_EQ(Screen::width, kWidth) << "the presenter gives the UI layer the window's size";
    camera("Main Camera", Color::blue());
    auto box = std::make_shared<const MeshData>(MeshData::box({2, 2, 2}));
    auto* red = GameObject::Create("Red")->AddComponent<MeshRenderer>();
    red->mesh = box;
    red->color = Color::red();
    // Two renderers of one mesh share a GPU copy.
    auto* green = GameObject::Create("Green")->AddComponent<MeshRenderer>();
    green->mesh = box;
    green->color = Color::green();
    green->transform()->set_position({3.5f, 0, 0});
    auto* hidden = GameObject::Create("Hidden")->AddComponent<MeshRenderer>();
    hidden->mesh = box;
    hidden->transform()->set_position({-3.5f, 0, 0});
    hidden->gameObject()->SetActive(false);

    PngPixels p = shot();
    expectColor(p, kWidth / 2, kHeight / 2, {255, 0, 0}, "the red box ahead");
    expectColor(p, 2, 2, {0, 0, 255}, "the clear colour");
    // +x is to the right on screen.
    const Vector3 g = Camera::main()->WorldToScreenPoint({3.5f, 0, 0});
    // WorldToScreenPoint counts y from the bottom and the picture from the top. A point level with
    // the camera has y = 120 and is read at row 240 - 1 - 120 = 119.
    expectColor(p, int(g.x), kHeight - 1 - int(g.y), {0, 255, 0}, "the green box");
    const Vector3 h = Camera::main()->WorldToScreenPoint({-3.5f, 0, 0});
    expectColor(p, int(h.x), kHeight - 1 - int(h.y), {0, 0, 255}, "where the inactive box would be");
    // The inactive box must not be counted, so of the three renderers two remain.
    EXPECT_EQ(presenter->stats().meshesDrawn, 2);
    EXPECT_LE(presenter->stats().drawCalls, 1) << "one mesh, one instanced draw";

    // A second camera draws over its rectangle only: the top-right quarter, looking away from the boxes.
    Camera* mini = camera("Minimap", Color::yellow());
    // Cameras draw in rising depth, so this one comes after the main camera and its clear colour
    // lands on top.
    mini->depth = 1;
    // The rectangle is in fractions of the window, measured from the bottom left. Here it covers x
    // from 160 to 320 and the picture's rows 0 to 120.
    mini->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    mini->transform()->set_eulerAngles({0, 180, 0});
    p = shot();
    expectColor(p, kWidth - 4, 4, {255, 235, 4}, "the minimap's clear colour");
    expectColor(p, 4, kHeight - 4, {0, 0, 255}, "the main view outside the minimap");
    // The front face of the red box is 4 units away and reaches about 52 pixels from the centre,
    // so the minimap covers its top-right quarter. Pixel (150, 130) lies just outside the minimap
    // and must still be red.
    expectColor(p, kWidth / 2 - 10, kHeight / 2 + 10, {255, 0, 0}, "the red box, below and left of the minimap");
}

TEST_F(WindowPresenterTest, CanvasesDrawOverTheWorldInSortingOrderWithTheirGroupsAlpha) {
    camera("Main Camera", Color::blue());
    GameObject* hud = GameObject::Create("HUD");
    // With the reference resolution equal to the window's size, one canvas unit is one pixel,
    // which the sample points below rely on.
    hud->AddComponent<Canvas>()->referenceResolution = {float(kWidth), float(kHeight)};
    GameObject* button = GameObject::Create("Button", hud->transform());
    button->AddComponent<RectTransform>()->Place({0, 0}, {60, 40}, {80, 40});  // centre 60 right, 40 up
    button->AddComponent<Image>()->color = Color::green();
    auto* label = GameObject::Create("Label", button->transform())->AddComponent<Text>();
    label->text = "PLAY";
    label->fontSize = 30;
    label->color = Color::white();

    GameObject* curtain = GameObject::Create("Curtain");
    // The higher sorting order draws this canvas after the HUD, so its image can darken the
    // button.
    curtain->AddComponent<Canvas>()->sortingOrder = 1000;
    auto* group = curtain->AddComponent<CanvasGroup>();
    group->alpha = 0;
    // The image gets no rectangle of its own, yet it must fill the canvas: at alpha 1 the whole
    // picture is expected to be one colour.
    GameObject::Create("Black", curtain->transform())->AddComponent<Image>()->color = Color::black();

    PngPixels p = shot();
    // The button spans x 20..100 and, from the top, rows 240-60 .. 240-20.
    expectColor(p, 22, kHeight - 22, {0, 255, 0}, "the button's corner");
    expectColor(p, 110, kHeight - 40, {0, 0, 255}, "right of the button");
    int white = 0;
    // Asking for both red and blue above 200 counts the white letters only: the button is pure
    // green, and the background has no red.
    for (int y = kHeight - 60; y < kHeight - 20; ++y)
        for (int x = 20; x < 100; ++x) white += p.at(x, y)[0] > 200 && p.at(x, y)[2] > 200;
    EXPECT_GT(white, 20) << "the label's letters";

    // Half-transparent black over green leaves 255 * 0.5, about 128.
    group->alpha = 0.5f;
    p = shot();
    expectColor(p, 22, kHeight - 22, {0, 128, 0}, "the button under the half-dark curtain");
    group->alpha = 1;
    p = shot();
    EXPECT_EQ(p.distinctColors(), 1) << "the curtain covers everything";
    expectColor(p, kWidth / 2, kHeight / 2, {0, 0, 0}, "the curtain");
}

TEST_F(WindowPresenterTest, WithoutACameraTheScreenIsBlackUnderTheInterface) {
    PngPixels p = shot();
    EXPECT_EQ(p.distinctColors(), 1);
    expectColor(p, 5, 5, {0, 0, 0}, "no camera");
}

} // namespace

TEST_F(WindowPresenterTest, PresentDrawsTheCurrentFrameAndKeepsItUntilTheNextSwap) {
    camera("Main Camera", Color::blue());
    auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    box->mesh = std::make_shared<const MeshData>(MeshData::box({2, 2, 2}));
    // The colour changes on every pass, so a picture left over from the previous present() would
    // fail the check.
    for (const Color c : {Color::red(), Color::green(), Color::red()}) {
        box->color = c;
        World::get().frame(1.0f / 60);
        presenter->present();
        // Read back before the swap: the frame present() drew, not the one it put on the screen.
        const RgbaImage img = Screenshot::capture(Screen::width, Screen::height);
        const auto px = img.pixel(kWidth / 2, kHeight / 2);
        // Red and green are enough to tell the cases apart: the blue background has neither, while
        // the box always has one of them at full strength.
        EXPECT_NEAR(int(px[0]), int(c.r * 255), 8);
        EXPECT_NEAR(int(px[1]), int(c.g * 255), 8);
    }
    // A screenshot shows the pending frame first, then draws its own of the same state.
    expectColor(shot(), kWidth / 2, kHeight / 2, {255, 0, 0}, "the red box after the presents");
}

TEST_F(WindowPresenterTest, EachFrameDrawsOnlyItsOwnRenderers) {
    camera("Main Camera", Color::blue());
    auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    // The braces make a std::initializer_list, which has no index operator, hence the begin() +
    // frame % 2 below. Its elements live as long as this variable.
    const auto meshes = {std::make_shared<const MeshData>(MeshData::box({2, 2, 2})),
                         std::make_shared<const MeshData>(MeshData::box({1, 1, 1}))};
    // Batches kept from one frame to the next start empty, whichever mesh takes them.
    for (int frame = 0; frame < 4; ++frame) {
        box->mesh = *(meshes.begin() + frame % 2);
        presenter->draw();
        // The mesh alternates on each pass, so a batch still holding the previous frame's renderer
        // would raise the count to 2.
        EXPECT_EQ(presenter->stats().meshesDrawn, 1) << "frame " << frame;
    }
}

namespace {
TEST_F(WindowPresenterTest, RenderersWhollyBehindANearBoxAreLeftOutWithThePictureUnchanged) {
    Camera* cam = camera("Main Camera", Color::blue());
    const auto box = std::make_shared<const MeshData>(MeshData::box({1, 1, 1}));
    // The shared mesh is a unit box, so the scale given here is the object's size in world units.
    auto add = [&](const char* name, Vector3 at, Vector3 size, Color color) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->mesh = box;
        r->color = color;
        r->transform()->set_position(at);
        r->transform()->set_localScale(size);
        return r;
    };
    // Seen from z = -5, the wall's front face is 9.5 away and rises 2, a slope of 0.21. The box
    // behind is 16 away and rises 1, only 0.06, so it is fully covered. The upper box reaches 4.5
    // at 16, which is 0.28, and shows over the wall.
    MeshRenderer* wall = add("Wall", {0, 0, 5}, {6, 4, 1}, Color::red());
    add("Behind", {0, 0, 12}, {2, 2, 2}, Color::green());
    add("Above", {0, 3.5f, 12}, {2, 2, 2}, Color::yellow());  // its top shows over the wall

    const PngPixels with = shot();
    EXPECT_EQ(presenter->stats().meshesDrawn, 2) << "the wall and the box above it";
    expectColor(with, kWidth / 2, kHeight / 2, {255, 0, 0}, "the wall");
    // Taking the hidden box away changes no pixel.
    GameObject* behind = GameObject::Find("Behind");
    behind->SetActive(false);
    const PngPixels without = shot();
    // The comparison is exact, with no tolerance: leaving a renderer out may not alter a single
    // byte of the picture.
    EXPECT_EQ(with.rgba, without.rgba);
    behind->SetActive(true);

    // Each case changes one thing about the base scene and then takes it back. Without the wall
    // two renderers remain to be drawn; in the other cases the wall is still there but hides
    // nothing, so all three are.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        int drawn;
    } cases[] = {
        {"without the wall", [&] { wall->gameObject()->SetActive(false); }, [&] { wall->gameObject()->SetActive(true); }, 2},
        {"with the wall see-through", [&] { wall->color.a = 0.5f; }, [&] { wall->color.a = 1.0f; }, 3},
        // Only meshes that close off their box exactly are trusted to hide what is behind.
        {"with a ball for a wall", [&] { wall->mesh = std::make_shared<const MeshData>(MeshData::sphere(0.5f)); },
         [&] { wall->mesh = box; }, 3},
        {"through an orthographic camera", [&] { cam->orthographic = true; }, [&] { cam->orthographic = false; }, 3},
    };
    for (const Case& c : cases) {
        c.change();
        // The picture is discarded; the call is there to draw a frame and so refresh stats().
        shot();
        EXPECT_EQ(presenter->stats().meshesDrawn, c.drawn) << c.what << ": nothing hides the box behind";
        c.undo();
    }
    // After the last undo the base scene must hide the box again, which shows that the decision is
    // made anew for each frame.
    shot();
    EXPECT_EQ(presenter->stats().meshesDrawn, 2) << "hidden again";
}
} // namespace
