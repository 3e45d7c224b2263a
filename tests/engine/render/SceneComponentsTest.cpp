// Cameras on scene objects: which one is main, drawing order, world-to-screen; renderers' visibility headless.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Screen.h"

using namespace engine;

namespace {

struct SceneComponentsTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }

    static Camera* camera(const std::string& name, const std::string& tag = "Untagged") {
        GameObject* o = GameObject::Create(name);
        o->tag = tag;
        return o->AddComponent<Camera>();
    }
    static MeshRenderer* box_at(const Vector3& p) {
        static const auto mesh = std::make_shared<const MeshData>(MeshData::box({1, 1, 1}));
        GameObject* o = GameObject::Create("Box");
        o->transform()->set_position(p);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        return r;
    }
};

TEST_F(SceneComponentsTest, MainIsTheTaggedCameraThenTheNamedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* named = camera("Main Camera");
    Camera* other = camera("Other");
    EXPECT_EQ(Camera::main(), named);
    Camera* tagged = camera("Player Cam", "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->enabled = false;
    EXPECT_EQ(Camera::main(), named);
    named->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST_F(SceneComponentsTest, CamerasDrawInRisingDepthThenCreationOrder) {
    Camera* a = camera("A");
    Camera* b = camera("B");
    Camera* c = camera("C");
    a->depth = 2;
    b->depth = -1;
    c->depth = 2;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));
}

TEST_F(SceneComponentsTest, WorldToScreenPointHasItsOriginBottomLeftOnTheHeadlessScreen) {
    Camera* cam = camera("Main Camera");
    const float w = float(Screen::kHeadlessWidth), h = float(Screen::kHeadlessHeight);
    struct Case { Vector3 point; float x, y, z; };
    // 60 degrees vertical: at distance d the half-height is d * tan(30°).
    const float half = 10 * std::tan(30.0f * 3.14159265f / 180.0f);
    const Case cases[] = {
        {{0, 0, 10}, w / 2, h / 2, 10},
        {{0, half, 10}, w / 2, h, 10},
        {{0, -half, 10}, w / 2, 0, 10},
        {{half * w / h, 0, 10}, w, h / 2, 10},  // +x is to the right
    };
    for (const Case& c : cases) {
        const Vector3 s = cam->WorldToScreenPoint(c.point);
        EXPECT_NEAR(s.x, c.x, 0.5f);
        EXPECT_NEAR(s.y, c.y, 0.5f);
        EXPECT_NEAR(s.z, c.z, 1e-3f);
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
    // The camera's pose moves the picture: turned right, a point ahead of the old view slides left.
    cam->transform()->set_eulerAngles({0, 10, 0});
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, 10}).x, w / 2);
}

TEST_F(SceneComponentsTest, ScreenPointToRayPassesBackThroughTheWorldPointSeenThere) {
    Camera* cam = camera("Main Camera");
    const float w = float(Screen::kHeadlessWidth), h = float(Screen::kHeadlessHeight);
    struct Case { Vector3 euler; Vector3 position; bool ortho; Vector3 screen; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, {w / 2, h / 2, 0}},
        {{0, 0, 0}, {0, 0, 0}, false, {0, 0, 0}},
        {{15, -40, 0}, {3, 2, -7}, false, {w * 0.8f, h * 0.3f, 0}},
        {{0, 90, 0}, {1, 1, 1}, true, {w * 0.25f, h * 0.75f, 0}},
    };
    for (const Case& c : cases) {
        cam->orthographic = c.ortho;
        cam->transform()->SetPositionAndRotation(c.position, Quaternion::Euler(c.euler));
        const Ray ray = cam->ScreenPointToRay(c.screen);
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-4f);
        const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(25));
        EXPECT_NEAR(back.x, c.screen.x, 0.5f);
        EXPECT_NEAR(back.y, c.screen.y, 0.5f);
        EXPECT_GT(back.z, 0);
    }
    // The centre of an unturned camera looks straight ahead.
    cam->orthographic = false;
    cam->transform()->SetPositionAndRotation({}, Quaternion::identity());
    const Ray ahead = cam->ScreenPointToRay({w / 2, h / 2, 0});
    EXPECT_NEAR(ahead.direction.z, 1, 1e-5f);
}

TEST_F(SceneComponentsTest, ARendererIsVisibleOnlyWhenSomeCameraSeesItInTheLastFrame) {
    MeshRenderer* ahead = box_at({0, 0, 10});
    MeshRenderer* behind = box_at({0, 0, -10});
    MeshRenderer* right = box_at({200, 0, 10});
    World::get().frame(1.0f / 60);
    EXPECT_FALSE(ahead->isVisible()) << "no camera, nothing is seen";

    Camera* main = camera("Main Camera");
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(right->isVisible());

    // A second camera looking the other way sees the one behind; the flag is per renderer, any camera.
    Camera* rear = camera("Rear");
    rear->transform()->set_eulerAngles({0, 180, 0});
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_TRUE(behind->isVisible());

    // Off, inactive, meshless or on a layer no camera draws: not visible.
    rear->enabled = false;
    ahead->enabled = false;
    right->transform()->set_position({0, 0, 12});
    right->gameObject()->layer = 9;
    main->cullingMask = ~(1 << 9);
    World::get().frame(1.0f / 60);
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(right->isVisible());

    main->cullingMask = -1;
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(right->isVisible());
    right->mesh.reset();
    World::get().frame(1.0f / 60);
    EXPECT_FALSE(right->isVisible());
}

TEST_F(SceneComponentsTest, ARendererThatGoesOrComesBackIsSeenAsSuchAtTheNextPass) {
    camera("Main Camera");
    MeshRenderer* a = box_at({0, 0, 10});
    MeshRenderer* b = box_at({1, 0, 10});
    MeshRenderer* c = box_at({-1, 0, 10});
    World::get().frame(1.0f / 60);
    ASSERT_TRUE(a->isVisible() && b->isVisible() && c->isVisible());

    // Until the next pass the flag is what the last one found.
    a->enabled = false;
    b->gameObject()->SetActive(false);
    c->enabled = false;
    c->enabled = true;
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    World::get().frame(1.0f / 60);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(c->isVisible());

    a->enabled = true;
    b->gameObject()->SetActive(true);
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());

    // One taken away while seen leaves the others as they are.
    b->gameObject()->SetActive(false);
    Destroy(b->gameObject());
    Destroy(c->gameObject());
    World::get().frame(1.0f / 60);
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(World::get().find_all<MeshRenderer>().size(), 1u);
}

TEST_F(SceneComponentsTest, VisibilityKeepsUpWithWhatChangesBetweenPasses) {
    Camera* cam = camera("Main Camera");
    const auto box_mesh = std::make_shared<const MeshData>(MeshData::box({1, 1, 1}));
    MeshData aside = MeshData::box({1, 1, 1});
    for (glm::vec3& p : aside.positions) p.x += 100;  // same object, its box far to the right
    const auto aside_mesh = std::make_shared<const MeshData>(std::move(aside));
    MeshData bare = MeshData::box({1, 1, 1});
    bare.indices.clear();
    const auto bare_mesh = std::make_shared<const MeshData>(std::move(bare));

    // The box sits 10 ahead of whichever parent it has.
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    second->transform()->set_position({0, 0, -20});
    MeshRenderer* r = box_at({0, 0, 0});
    GameObject* o = r->gameObject();
    o->transform()->SetParent(first->transform(), false);
    o->transform()->set_localPosition({0, 0, 10});

    struct Step {
        const char* what;
        std::function<void()> change;
        bool visible;
    };
    const Step steps[] = {
        {"in front of the camera", [] {}, true},
        {"its mesh swapped for one whose box lies aside", [&] { r->mesh = aside_mesh; }, false},
        {"the first mesh back", [&] { r->mesh = box_mesh; }, true},
        {"a mesh without triangles", [&] { r->mesh = bare_mesh; }, false},
        {"no mesh", [&] { r->mesh.reset(); }, false},
        {"a mesh again", [&] { r->mesh = box_mesh; }, true},
        {"its parent turned away", [&] { first->transform()->set_eulerAngles({0, 180, 0}); }, false},
        {"its parent turned back", [&] { first->transform()->set_eulerAngles({0, 0, 0}); }, true},
        {"moved under a parent behind the camera", [&] { o->transform()->SetParent(second->transform(), false); },
         false},
        {"that parent moved in front", [&] { second->transform()->set_position({0, 0, 0}); }, true},
        {"on a layer the camera skips", [&] { o->layer = 9; cam->cullingMask = ~(1 << 9); }, false},
        {"on a layer out of range", [&] { o->layer = -1; cam->cullingMask = -1; }, false},
        {"on its layer again", [&] { o->layer = 0; }, true},
        {"disabled, then moved aside and given another mesh", [&] {
             r->enabled = false;
             World::get().frame(1.0f / 60);
             o->transform()->set_localPosition({0, 0, -40});
             r->mesh = aside_mesh;
         }, false},
        {"enabled there", [&] { r->enabled = true; }, false},
        {"its first mesh and place back", [&] {
             r->mesh = box_mesh;
             o->transform()->set_localPosition({0, 0, 10});
         }, true},
        {"its parent deactivated", [&] { second->SetActive(false); }, false},
        {"its parent moved away while inactive, then active", [&] {
             second->transform()->set_position({0, 0, -20});
             World::get().frame(1.0f / 60);
             second->SetActive(true);
         }, false},
    };
    for (const Step& step : steps) {
        step.change();
        World::get().frame(1.0f / 60);
        EXPECT_EQ(r->isVisible(), step.visible) << step.what;
    }
}

TEST_F(SceneComponentsTest, VisibilityFollowsTheObjectsWorldPoseAndScale) {
    Camera* cam = camera("Main Camera");
    GameObject* parent = GameObject::Create("Parent");
    MeshRenderer* box = box_at({0, 0, 0});
    box->transform()->SetParent(parent->transform());
    box->transform()->set_localPosition({0, 0, 10});
    parent->transform()->set_eulerAngles({0, 180, 0});  // carries the box behind the camera
    World::get().frame(1.0f / 60);
    EXPECT_FALSE(box->isVisible());
    // A box big enough to reach around the camera is seen even though its centre is behind.
    box->transform()->set_localScale({100, 100, 100});
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(box->isVisible());
    (void)cam;
}

} // namespace

// The pass tests only renderers someone has asked about; a first question gets the last pass's answer.
TEST_F(SceneComponentsTest, AFirstQuestionGetsTheLastPassesAnswer) {
    MeshRenderer* ahead = box_at({0, 0, 10});
    MeshRenderer* behind = box_at({0, 0, -10});
    MeshRenderer* later = box_at({0, 0, 12});
    Camera* main = camera("Main Camera");
    World::get().frame(1.0f / 60);

    // Asked only after the camera has turned round: answered from the view it had at the pass.
    main->transform()->set_eulerAngles({0, 180, 0});
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());

    // Tracked from the first question on: the next pass sees them as the camera looks now.
    World::get().frame(1.0f / 60);
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_TRUE(behind->isVisible());

    // Enabled since the last pass: the pass never saw it, so it is not visible until the next one.
    main->transform()->set_eulerAngles({0, 0, 0});
    later->enabled = false;
    World::get().frame(1.0f / 60);
    later->enabled = true;
    EXPECT_FALSE(later->isVisible());
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(later->isVisible());

    // Turned off while seen: not visible from the next pass on, and tracked again when turned back on.
    later->gameObject()->SetActive(false);
    World::get().frame(1.0f / 60);
    EXPECT_FALSE(later->isVisible());
    later->gameObject()->SetActive(true);
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(later->isVisible());
}
