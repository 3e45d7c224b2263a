// Draws into a hidden window (the offscreen video driver in CI) and checks pixels read back.
#include "engine/core/Log.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/ext/matrix_transform.hpp>

namespace {

using engine::RgbaImage;

// The pixel positions in the tests below are worked out for this size.
constexpr int kWidth = 160, kHeight = 120;

// Every test opens its own hidden window and sets up the renderer and painter on it. Where no
// window can be opened the test is skipped, not failed.
class RenderWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembers where the log stood, so that only a line written while opening the window is
        // quoted as the reason for the skip.
        const size_t from = engine::Log::lines().size();
        if (!window.open("render test", kWidth, kHeight, true)) {
            std::string why = "no OpenGL window on this machine";
            if (engine::Log::lines().size() > from) why += ": " + engine::Log::lines().back().text;
            GTEST_SKIP() << why;
        }
        // These come after the window because OpenGL calls need its context. A fatal failure here
        // also keeps the test body from running.
        ASSERT_TRUE(renderer.init());
        ASSERT_TRUE(ui.init());
        size = window.size();
    }

    engine::FrameSetup setup() const {
        engine::FrameSetup s;
        // Looks along +z from 5 units in front of the origin. With a 60° vertical view, one unit
        // at z = 0 covers about 21 pixels.
        s.camera = engine::RenderCamera::at({0, 0, -5}, glm::quat(1, 0, 0, 0));
        s.clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
        // Full ambient and no sun: surfaces show exactly their colour.
        s.lighting.ambient = glm::vec3(1.0f);
        s.lighting.sunColor = glm::vec3(0.0f);
        s.targetWidth = size.width;
        s.targetHeight = size.height;
        return s;
    }

    // Compares red, green and blue and leaves alpha out. The tolerance takes up rounding in
    // blending and in the conversion to bytes.
    static void expectColor(const RgbaImage& img, int x, int y, std::array<int, 3> rgb, int tolerance, const char* what) {
        const auto p = img.pixel(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(p[size_t(c)]), rgb[size_t(c)], tolerance)
                << what << " at (" << x << ", " << y << ") channel " << c << ": " << int(p[0]) << ","
                << int(p[1]) << "," << int(p[2]);
    }

    // Declared first so that it is destroyed last: members go in reverse order, and the painter
    // and renderer are torn down while the window still exists.
    engine::Window window;
    engine::Renderer renderer;
    engine::UiPainter ui;
    engine::PixelSize size;
};

TEST_F(RenderWindow, BoxUiRectAndTextLandWhereExpected) {
    ASSERT_EQ(size.width, kWidth);
    ASSERT_EQ(size.height, kHeight);
    engine::GpuMesh box(engine::MeshData::box({2, 2, 2}));
    renderer.begin(setup());
    renderer.draw(box, glm::mat4(1.0f), {1.0f, 0.0f, 0.0f, 1.0f});
    renderer.end();
    EXPECT_EQ(renderer.stats().meshesDrawn, 1);

    // Painted after the scene pass has ended, so the interface lies on top of it.
    ui.begin(size.width, size.height);
    ui.fill({4, 4, 30, 20}, {0.0f, 1.0f, 0.0f, 1.0f});
    ui.text("Score 42", {0, 90, float(kWidth), 30}, {.size = 16, .color = {1, 1, 1, 1}});
    ui.end();

    const RgbaImage img = engine::Screenshot::capture(size.width, size.height);
    // Set this variable to a directory to keep the picture for viewing by eye.
    if (const char* dir = std::getenv("RENDER_TEST_PNG_DIR")) img.writePng(std::string(dir) + "/render-test.png");
    expectColor(img, kWidth / 2, kHeight / 2, {255, 0, 0}, 2, "box centre");
    expectColor(img, 19, 14, {0, 255, 0}, 2, "ui rect");
    expectColor(img, 150, 10, {0, 0, 255}, 2, "background");
    int textPixels = 0;
    // The red channel tells white text from the blue background. The box is red too, but its front
    // face, 4 units away, ends near y = 86, above the rows counted here.
    for (int y = 90; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) textPixels += img.pixel(x, y)[0] > 128;
    EXPECT_GT(textPixels, 20);
}

TEST_F(RenderWindow, SunLightsFacesTowardItAndFogHidesFarThingsWhileOn) {
    engine::GpuMesh box(engine::MeshData::box({1, 1, 1}));
    engine::FrameSetup s = setup();
    s.lighting.ambient = glm::vec3(0.2f);
    s.lighting.sunColor = glm::vec3(0.8f);
    s.lighting.sunDirection = {0, 0, 1};  // shining away from the camera: lights faces that look at it
    // Fog runs from no effect at 20 to full cover at 40. The near box's front is 4.5 away and
    // keeps its colour. The far box's front, at z = 60 - 4 = 56, is 61 away and must be pure fog
    // colour.
    s.fog = {true, {0.0f, 1.0f, 0.0f}, 20.0f, 40.0f};
    renderer.begin(s);
    renderer.draw(box, glm::translate(glm::mat4(1.0f), {-1.0f, 0, 0}), {1, 1, 1, 1});  // facing the sun's source
    renderer.draw(box, glm::translate(glm::mat4(1.0f), {20.0f, 0, 60}) * glm::scale(glm::mat4(1.0f), {8, 8, 8}),
                  {1, 1, 1, 1});  // beyond the fog's end
    renderer.end();
    const RgbaImage img = engine::Screenshot::capture(size.width, size.height);
    // A face square on to the sun gets the ambient light plus all of the sun's: 0.2 + 0.8 = 1, or
    // 255 in each channel.
    const glm::vec3 lit = glm::vec3(0.2f + 0.8f) * 255.0f;
    expectColor(img, 59, 60, {int(lit.x), int(lit.y), int(lit.z)}, 3, "front face, lit");
    // Centre of the far box's front face. The camera does not change, so the same pixel serves for
    // the pass without fog.
    const glm::vec3 p = s.camera.worldToScreen({20, 0, 56}, kWidth, kHeight);
    expectColor(img, int(p.x), int(p.y), {0, 255, 0}, 2, "fogged box");

    // The next pass without fog shows the far box in its own light again.
    s.fog.enabled = false;
    renderer.begin(s);
    renderer.draw(box, glm::translate(glm::mat4(1.0f), {20.0f, 0, 60}) * glm::scale(glm::mat4(1.0f), {8, 8, 8}),
                  {1, 1, 1, 1});
    renderer.end();
    const RgbaImage clear = engine::Screenshot::capture(size.width, size.height);
    expectColor(clear, int(p.x), int(p.y), {int(lit.x), int(lit.y), int(lit.z)}, 3, "far box without fog");
}

TEST_F(RenderWindow, MinimapCameraClearsAndDrawsOnlyItsRect) {
    engine::GpuMesh plane(engine::MeshData::plane(100, 100));
    // An empty pass paints the whole target blue first. If the map pass cleared more than its own
    // rect, the outside checks would read black.
    renderer.begin(setup());
    renderer.end();
    engine::FrameSetup map = setup();
    map.camera = engine::RenderCamera::lookingAt({0, 50, 0}, {0, 0, 0}, {0, 0, 1});
    map.camera.orthographic = true;
    map.camera.orthographicSize = 10;
    // The rect is in fractions of the target with its origin at the bottom left. On 160 by 120 it
    // covers x from 120 and, counted from the top, y from 90, so (150, 110) is inside.
    map.camera.rect = {0.75f, 0.0f, 0.25f, 0.25f};  // bottom-right corner
    map.clearColor = {0, 0, 0, 1};
    renderer.begin(map);
    renderer.draw(plane, glm::mat4(1.0f), {1, 1, 0, 1});
    renderer.end();
    const RgbaImage img = engine::Screenshot::capture(size.width, size.height);
    expectColor(img, kWidth - 10, kHeight - 10, {255, 255, 0}, 2, "inside the minimap");
    expectColor(img, 10, kHeight - 10, {0, 0, 255}, 2, "outside the minimap");
    expectColor(img, kWidth - 10, 10, {0, 0, 255}, 2, "above the minimap");
}

TEST_F(RenderWindow, InstancesAndCullingAndDynamicRibbons) {
    engine::GpuMesh cube(engine::MeshData::box({1, 1, 1}));
    std::vector<engine::MeshInstance> instances = {
        {glm::translate(glm::mat4(1.0f), {-1.5f, 0, 0}), {1, 0, 0, 1}},
        {glm::translate(glm::mat4(1.0f), {1.5f, 0, 0}), {0, 1, 0, 1}},
        {glm::translate(glm::mat4(1.0f), {0, 0, -20}), {1, 1, 1, 1}},  // behind the camera
    };
    // In a strip each vertex after the second adds a triangle with the two before it, so four
    // vertices added in zigzag order make the rectangle.
    engine::DynamicMesh ribbon(engine::DynamicMesh::Primitive::TriangleStrip);
    for (int pass = 0; pass < 2; ++pass) {  // refilled each frame: only the second fill must show
        ribbon.clear();
        const float y = pass == 0 ? 1.5f : -1.5f;
        ribbon.add({-0.5f, y - 0.3f, 0}, {1, 1, 1, 1});
        ribbon.add({-0.5f, y + 0.3f, 0}, {1, 1, 1, 1});
        ribbon.add({0.5f, y - 0.3f, 0}, {1, 1, 1, 1});
        ribbon.add({0.5f, y + 0.3f, 0}, {1, 1, 1, 1});
        renderer.begin(setup());
        renderer.drawInstanced(cube, instances);
        renderer.draw(ribbon);
        renderer.end();
    }
    // The counts are for the last pass alone: two cubes and the ribbon drawn, and the cube behind
    // the camera culled. Summed over both passes they would be 6 and 2.
    EXPECT_EQ(renderer.stats().meshesDrawn, 3);
    EXPECT_EQ(renderer.stats().meshesCulled, 1);
    const RgbaImage img = engine::Screenshot::capture(size.width, size.height);
    const engine::RenderCamera cam = setup().camera;
    const auto at = [&](glm::vec3 w) { return cam.worldToScreen(w, kWidth, kHeight); };
    // Aims at the cubes' front faces, half a unit nearer the camera than their centres, because
    // those are what the camera sees.
    const glm::vec3 left = at({-1.5f, 0, -0.5f}), right = at({1.5f, 0, -0.5f});
    expectColor(img, int(left.x), int(left.y), {255, 0, 0}, 2, "left instance");
    expectColor(img, int(right.x), int(right.y), {0, 255, 0}, 2, "right instance");
    const glm::vec3 now = at({0, -1.5f, 0}), before = at({0, 1.5f, 0});
    expectColor(img, int(now.x), int(now.y), {255, 255, 255}, 2, "ribbon this frame");
    expectColor(img, int(before.x), int(before.y), {0, 0, 255}, 2, "ribbon of the last frame");
}

TEST_F(RenderWindow, UiShapesFillsAndDrawOrder) {
    // The empty pass gives the blue background that the checks for unpainted pixels rely on.
    renderer.begin(setup());
    renderer.end();
    ui.begin(size.width, size.height);
    const auto shaped = [](engine::UiShape shape) {
        engine::UiSprite s;
        s.shape = shape;
        return s;
    };
    // What origin means depends on the method: 0 starts a horizontal fill at the left, and 2
    // starts a radial one at the top.
    const auto filled = [](engine::FillMethod method, float amount, int origin) {
        engine::UiSprite s;
        s.fill = {method, amount, origin, true};
        return s;
    };
    ui.fill({0, 0, 40, 40}, {1, 0, 0, 1}, shaped(engine::UiShape::Circle));
    ui.fill({50, 0, 40, 20}, {1, 1, 1, 1}, filled(engine::FillMethod::Horizontal, 0.5f, 0));
    ui.fill({100, 0, 40, 40}, {1, 1, 1, 1}, filled(engine::FillMethod::Radial, 0.25f, 2));  // from the top, clockwise
    ui.fill({0, 60, 40, 40}, {1, 0, 0, 1});
    ui.fill({10, 70, 20, 20}, {0, 1, 0, 0.5f});  // later calls paint over earlier ones, with alpha
    ui.fill({50, 60, 40, 40}, {1, 1, 1, 1}, shaped(engine::UiShape::Triangle));
    ui.end();
    const RgbaImage img = engine::Screenshot::capture(size.width, size.height);
    expectColor(img, 20, 20, {255, 0, 0}, 2, "circle centre");
    // The circle has radius 20 about (20, 20), and (2, 2) is about 25.5 from there, so the corner
    // stays unpainted.
    expectColor(img, 2, 2, {0, 0, 255}, 2, "circle corner");
    expectColor(img, 60, 10, {255, 255, 255}, 2, "filled half");
    // Half of a 40-wide rect starting at x = 50 ends at x = 70, so 60 is painted and 80 is not.
    expectColor(img, 80, 10, {0, 0, 255}, 2, "empty half");
    expectColor(img, 130, 10, {255, 255, 255}, 2, "radial: top-right quarter");
    expectColor(img, 110, 10, {0, 0, 255}, 2, "radial: top-left quarter");
    expectColor(img, 130, 30, {0, 0, 255}, 2, "radial: bottom-right quarter");
    expectColor(img, 5, 65, {255, 0, 0}, 2, "under rect");
    // Half of the red below and half of the green above: about 128 each.
    expectColor(img, 20, 80, {128, 128, 0}, 3, "half-transparent rect over it");
    expectColor(img, 70, 95, {255, 255, 255}, 2, "triangle base");
    // The apex is at the top middle, x = 70. Three pixels down, the triangle is only about 3 wide,
    // far from x = 53.
    expectColor(img, 53, 63, {0, 0, 255}, 2, "beside the triangle's apex");
}

TEST_F(RenderWindow, SdlEventsBecomePlainEvents) {
    window.pollEvents(nullptr);  // drop whatever the window's creation queued
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    key.key.repeat = 1;
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 12;
    button.button.y = 34;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event is queued and 0 when a filter drops it, so anything
    // but 1 would leave the list below short.
    for (SDL_Event* e : {&key, &button, &quit}) ASSERT_EQ(SDL_PushEvent(e), 1) << SDL_GetError();
    std::vector<engine::WindowEvent> seen;
    window.pollEvents([&](const engine::WindowEvent& e) { seen.push_back(e); });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, engine::WindowEvent::Type::KeyDown);
    // Only the scancode was set on the event, so the name has to come from it and not from the key
    // symbol.
    EXPECT_EQ(seen[0].key, "Left Shift");
    EXPECT_TRUE(seen[0].repeat);
    EXPECT_EQ(seen[1].type, engine::WindowEvent::Type::MouseUp);
    // SDL numbers the buttons left 1, middle 2 and right 3, and the number is passed on unchanged.
    EXPECT_EQ(seen[1].button, 3);
    EXPECT_EQ(seen[1].x, 12);
    EXPECT_EQ(seen[1].y, 34);
    EXPECT_EQ(seen[2].type, engine::WindowEvent::Type::Quit);
}

TEST_F(RenderWindow, ScreenshotWritesAPng) {
    renderer.begin(setup());
    renderer.end();
    const std::string path = testing::TempDir() + "render-shot.png";
    EXPECT_TRUE(engine::Screenshot::save(path, size.width, size.height));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    // Removed before the signature is checked, so a wrong signature leaves no file behind.
    std::remove(path.c_str());
    // Bytes 1 to 3 of the eight-byte PNG signature spell the format's name.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
    // A path that cannot be written gives false instead of ending the program.
    EXPECT_FALSE(engine::Screenshot::save("/nonexistent-dir/x.png", size.width, size.height));
}

} // namespace

namespace {
TEST_F(RenderWindow, OnlyMeshesClosingOffTheirBoxFacingOutAreSolidBoxes) {
    engine::MeshData open = engine::MeshData::box({1, 2, 3});
    // A box has two triangles to a face, so six indices make up one face.
    open.indices.resize(open.indices.size() - 6);  // one face missing
    engine::MeshData inward = engine::MeshData::box({1, 1, 1});
    // Swapping two corners reverses a triangle's winding. The vertex normals stay as they were, so
    // the winding alone must give this mesh away.
    for (size_t t = 0; t < inward.indices.size(); t += 3) std::swap(inward.indices[t + 1], inward.indices[t + 2]);
    engine::MeshData twice = engine::MeshData::box({1, 1, 1});
    // Both boxes lie in the same place, so the bounds match a single box while every face is
    // covered twice.
    twice.append(engine::MeshData::box({1, 1, 1}));
    engine::MeshData halves = engine::MeshData::box({1, 1, 1});
    // The mesh still has 12 triangles and the same bounds, so neither of those alone could tell it
    // from a whole box.
    halves.indices[5] = halves.indices[2];  // the face's second triangle laid over its first
    halves.indices[4] = halves.indices[1];
    // The cylinder is closed but does not fill the corners of its bounds, while the plane and the
    // flat box have no thickness and enclose nothing.
    struct Case {
        const char* what;
        engine::MeshData mesh;
        bool solid;
    } cases[] = {
        {"a box", engine::MeshData::box({1, 2, 3}), true},
        {"a box with a face missing", open, false},
        {"a box turned inside out", inward, false},
        {"a box drawn twice", twice, false},
        {"a box with a face half covered", halves, false},
        {"a plane", engine::MeshData::plane(2, 2), false},
        {"a cylinder", engine::MeshData::cylinder(1, 2), false},
        {"a flat box", engine::MeshData::box({1, 0, 1}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::GpuMesh(c.mesh).solidBox(), c.solid) << c.what;
}
} // namespace
