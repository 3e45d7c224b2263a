// The target indicator's screen icon (margins, behind the camera), distance text, minimap marker and route, and
// the minimap icons' clamp to their circle.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MinimapRoute.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/frame/Clamp_To_Minimap.h"
#include "game/frame/Waypoint_Indicator.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

void frames(int n) {
    for (int i = 0; i < n; ++i) World::get().frame(kFrame);
}

TEST(Waypoint_IndicatorIcon, StaysInsideTheMarginsAndFlipsSidesBehindTheCamera) {
    struct Case { Vector3 screen; bool behind; int w, h; Vector2 icon; };
    const Case cases[] = {
        {{500, 400, 10}, false, 1920, 1080, {500, 400}},
        {{-5000, 3000, 10}, false, 1920, 1080, {72, 1008}},     // far outside: 72 inside the nearest edges
        {{5000, -100, 10}, false, 1920, 1080, {1848, 72}},
        {{300, 400, -10}, true, 1920, 1080, {1848, 400}},      // left half behind: the right margin
        {{1500, 2000, -10}, true, 1920, 1080, {72, 1008}},     // right half behind: the left margin; y clamped
        {{960, 500, -10}, true, 1920, 1080, {72, 500}},        // the middle counts as the right half
        {{960.5f, 500, -10}, true, 1921, 1080, {72, 500}},     // the half is an integer
        {{959.5f, 500, -10}, true, 1921, 1080, {1849, 500}},
        {{50, 50, 10}, false, 100, 100, {72, 72}},             // too narrow for both margins: 72 wins
    };
    for (const Case& c : cases) {
        Vector2 p = Waypoint_Indicator::IconPoint(c.screen, c.behind, c.w, c.h);
        EXPECT_FLOAT_EQ(p.x, c.icon.x) << c.screen.x << ", " << c.screen.y << (c.behind ? " behind" : "");
        EXPECT_FLOAT_EQ(p.y, c.icon.y) << c.screen.x << ", " << c.screen.y << (c.behind ? " behind" : "");
    }
}

struct Waypoint_IndicatorTest : ::testing::Test {
    Waypoint_Indicator* wi = nullptr;
    Transform* target = nullptr;
    Transform* player = nullptr;
    Camera* cam = nullptr;

    void SetUp() override {
        World::reset();
        Screen::width = Screen::kHeadlessWidth;
        Screen::height = Screen::kHeadlessHeight;
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        cam = camera->AddComponent<Camera>();
        GameObject* hud = GameObject::Create("HUD");
        hud->AddComponent<Canvas>();
        auto* icon = GameObject::Create("Waypoint", hud->transform())->AddComponent<Image>();
        auto* rt = icon->gameObject()->AddComponent<RectTransform>();
        rt->Place({0.5f, 1}, {10, -20}, {64, 64});   // any anchors: the icon's pivot is what lands on the point
        wi = GameObject::Create("Indicator", camera->transform())->AddComponent<Waypoint_Indicator>();
        wi->img = icon;
        wi->meter = GameObject::Create("Meter", icon->transform())->AddComponent<Text>();
        wi->minimapItem_Marker = GameObject::Create("Marker")->transform();
        wi->minimapRoutes = GameObject::Create("Route")->AddComponent<MinimapRoute>();
        player = GameObject::Create("Player")->transform();
        wi->player = player;
        target = GameObject::Create("Target")->transform();
    }
    void TearDown() override { World::reset(); }
};

TEST_F(Waypoint_IndicatorTest, PointsAtTheTargetOnScreenAndSaysHowFar) {
    target->set_position({0, 0, 10.5f});
    wi->ChangeTarget(target);
    EXPECT_EQ(wi->minimapRoutes->destination.get(), target);
    frames(1);
    Vector2 p = wi->iconPoint();
    EXPECT_NEAR(p.x, 960, 0.01f);
    EXPECT_NEAR(p.y, 540, 0.01f);
    EXPECT_FLOAT_EQ(wi->dist, 10.5f);
    EXPECT_EQ(wi->meter->text, "11m");   // halves round away from zero
    EXPECT_TRUE(wi->minimapItem_Marker->position() == target->position());

    // The offset moves the projected point, not the distance.
    wi->offset = {0, 50, 0};
    frames(1);
    EXPECT_FLOAT_EQ(wi->iconPoint().y, 1080 - 72);
    EXPECT_FLOAT_EQ(wi->dist, 10.5f);
}

TEST_F(Waypoint_IndicatorTest, ATargetBehindIsPinnedToTheMarginOppositeItsProjection) {
    for (float x : {-4.f, 4.f}) {
        target->set_position({x, 1, -10});
        wi->ChangeTarget(target);
        frames(1);
        Vector3 s = cam->WorldToScreenPoint(target->position());
        float expected = s.x < 960 ? 1920 - 72 : 72;
        EXPECT_FLOAT_EQ(wi->iconPoint().x, expected) << x;
        EXPECT_NE(wi->iconPoint().x, std::clamp(s.x, 72.f, 1848.f)) << "mirrored, not just clamped: " << x;
    }
}

TEST_F(Waypoint_IndicatorTest, WithoutATargetNothingHappens) {
    wi->minimapItem_Marker->set_position({1, 2, 3});
    wi->dist = 7;
    Vector2 before = wi->iconPoint();
    frames(2);
    EXPECT_FLOAT_EQ(wi->dist, 7);
    EXPECT_TRUE(wi->minimapItem_Marker->position() == Vector3(1, 2, 3));
    EXPECT_TRUE(wi->iconPoint() == before);
    EXPECT_EQ(wi->meter->text, "");
}

TEST_F(Waypoint_IndicatorTest, SwitchingItSwitchesTheIconMarkerAndRoute) {
    for (bool on : {false, true}) {
        wi->Enable_WayPoint_Indicator(on);
        EXPECT_EQ(wi->enabled, on);
        EXPECT_EQ(wi->img->gameObject()->activeSelf(), on);
        EXPECT_EQ(wi->minimapItem_Marker->gameObject()->activeSelf(), on);
        EXPECT_EQ(wi->minimapRoutes->gameObject()->activeSelf(), on);
    }
    // Switched off, it no longer follows its target.
    wi->Enable_WayPoint_Indicator(false);
    target->set_position({0, 0, 20});
    wi->ChangeTarget(target);
    frames(1);
    EXPECT_FLOAT_EQ(wi->dist, 0);
}

TEST(Clamp_To_Minimap, FollowsItsOwnerAtItsOwnHeightAndStaysInTheCircle) {
    struct Case { Vector3 camParent, camLocal, owner; float iconY, size; Vector3 expected; };
    const Case cases[] = {
        // Inside the circle: it only follows its owner.
        {{0, 0, 0}, {0, 100, 0}, {3, 0, 4}, 99.5f, 10, {3, 99.5f, 4}},
        // Outside: onto the edge, exactly the radius from the centre.
        {{0, 0, 0}, {0, 100, 0}, {30, 0, 40}, 99.5f, 10, {6, 99.5f, 8}},
        // The centre is the camera's local position, whatever its parent.
        {{500, 0, 500}, {10, 100, 0}, {13, 0, 4}, 99.5f, 10, {13, 99.5f, 4}},
        // A height off the centre's counts toward the distance too.
        {{0, 0, 0}, {0, 100, 0}, {0, 0, 0}, 79.5f, 10, {0, 89.5f, 0}},
    };
    for (const Case& c : cases) {
        World::reset();
        GameObject* camParent = GameObject::Create("MinimapRig");
        camParent->transform()->set_position(c.camParent);
        GameObject* cam = GameObject::Create("MinimapCamera", camParent->transform());
        cam->transform()->set_localPosition(c.camLocal);
        GameObject* owner = GameObject::Create("Owner");
        owner->transform()->set_position(c.owner);
        GameObject* icon = GameObject::Create("Icon", owner->transform());
        icon->transform()->set_position({0, c.iconY, 0});
        auto* clamp = icon->AddComponent<Clamp_To_Minimap>();
        clamp->MinimapCam = cam->transform();
        clamp->MinimapSize = c.size;
        frames(1);
        Vector3 p = icon->transform()->position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.owner.x << ", " << c.owner.z;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.owner.x << ", " << c.owner.z;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.owner.x << ", " << c.owner.z;
    }
    World::reset();
}

} // namespace
