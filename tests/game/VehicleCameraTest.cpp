// The driving camera: the chase behind the pivot, the pull-in at a wall, the fixed views and the pad drag.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/vehicles/VehicleCamera.h"

using namespace engine;

namespace {

// Runs a camera on a bare car with a pivot one unit above it and compares where the camera ends up
// with positions worked out from its own settings. Most checks first run enough frames for the
// easing to die down, while those after one frame show what takes effect at once. Input and world
// are both global, so both are reset around each test, and the frame helper advances them
// together. This layer number is shared by the camera's line-of-sight mask and the wall.
constexpr int kWallLayer = 9;

struct VehicleCameraTest : ::testing::Test {
    VehicleCamera* cam = nullptr;
    Transform* car = nullptr;
    Transform* pivot = nullptr;

    void SetUp() override {
        World::reset();
        Input::Reset();
        car = GameObject::Create("Car")->transform();
        pivot = GameObject::Create("CameraPivot", car)->transform();
        pivot->set_localPosition({0, 1, 0});
        cam = GameObject::Create("VehicleCamera")->AddComponent<VehicleCamera>();
        cam->target = pivot;
        cam->lineOfSightMask = 1 << kWallLayer;
    }
    void TearDown() override {
        World::reset();
        Input::Reset();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input moves on before the world in each step, so a key posted between calls is seen
            // by the camera in the next frame.
            Input::BeginFrame();
            World::get().frame(0.02f);
        }
    }
    // Where the chase settles for a pivot at the origin's height 1: behind it, looking down by `Angle`.
    Vector3 settled(float d) const {
        Vector3 back = Quaternion::Euler(cam->Angle, 0, 0) * Vector3::back();
        // The height is added to the pivot's own 1 before stepping back, so it shifts the start of
        // the line and not its slope.
        return Vector3{0, 1 + cam->height, 0} + back * d;
    }
};

TEST_F(VehicleCameraTest, ChaseSettlesBehindThePivotAndPullsInAtAWall) {
    frames(200);
    EXPECT_NEAR(cam->transform()->eulerAngles().x, 20, 1e-2f);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), settled(5)), 1e-2f);

    GameObject* wall = GameObject::Create("Wall");
    wall->layer = kWallLayer;
    wall->transform()->set_position({0, 2, -3.5f});
    wall->AddComponent<BoxCollider>()->size = {10, 10, 1};
    // Brings the new wall into the physics world before the camera's next frame looks for it.
    PhysicsWorld::get().sync();
    // A single frame is enough: the camera comes in at once instead of easing towards the wall.
    frames(1);
    // The wall's face at z = -3 along the same direction.
    const float d = 3 / Mathf::Cos(20 * Mathf::Deg2Rad);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), settled(d)), 1e-2f);

    // Turning the car swings the chase round after it.
    car->set_eulerAngles({0, 90, 0});
    frames(200);
    EXPECT_NEAR(cam->transform()->eulerAngles().y, 90, 0.05f);
}

TEST_F(VehicleCameraTest, KeyCCyclesTheFixedViewsAndAShortListFallsBackToTheChase) {
    for (int i = 0; i < 3; ++i) {
        Transform* v = GameObject::Create("View" + std::to_string(i), car)->transform();
        v->set_localPosition({float(i), 3, 0});
        cam->cameraSwitchView.emplace_back(v);
    }
    // The release gets its own frame, so the following press counts as a new one.
    auto pressC = [] {
        Input::PostKey("C", true);
        frames(1);
        Input::PostKey("C", false);
        frames(1);
    };
    // With three views there are four states; 0 is the chase, which is why view n sits at index n
    // - 1.
    for (int expected : {1, 2, 3, 0, 1}) {
        pressC();
        EXPECT_EQ(cam->Switch, expected);
        if (expected > 0) {
            EXPECT_EQ(cam->transform()->position(), cam->cameraSwitchView[size_t(expected - 1)]->position());
        }
    }
    pressC();
    pressC();
    ASSERT_EQ(cam->Switch, 3);
    // The next car has one fixed view: the index past it goes back to the chase.
    cam->cameraSwitchView.resize(1);
    frames(200);
    EXPECT_EQ(cam->Switch, 0);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), settled(5)), 1e-2f);
}

TEST_F(VehicleCameraTest, PadDragSwingsThePivotAndReleaseEasesItBack) {
    Input::SetAxis("TouchPad X", 90);
    // One frame of 0.02 s at 90 turns the yaw by 90 x 0.02 = 1.8 degrees.
    frames(1);
    EXPECT_NEAR(cam->_vircamTargetYaw, 1.8f, 1e-4f);
    EXPECT_TRUE(pivot->localRotation() == Quaternion::Euler(0, 1.8f, 0));
    Input::SetAxis("TouchPad Y", -1000);
    // The drag is strong enough to run into the limit, so the pitch must equal it exactly.
    frames(10);
    EXPECT_FLOAT_EQ(cam->_vircamTargetPitch, cam->TopClamp);
    Input::SetAxis("TouchPad Y", 1000);
    frames(20);
    EXPECT_FLOAT_EQ(cam->_vircamTargetPitch, cam->BottomClamp);
    // The drag is still held, so the pitch follows the lower limit to its new value.
    cam->Set_BottomClamp(-40);
    frames(5);
    EXPECT_FLOAT_EQ(cam->_vircamTargetPitch, -40);

    Input::SetAxis("TouchPad X", 0);
    Input::SetAxis("TouchPad Y", 0);
    // On release the targets drop to zero within one frame, but the pivot is still turned and
    // needs the further frames to ease back.
    frames(1);
    EXPECT_EQ(cam->_vircamTargetYaw, 0);
    EXPECT_EQ(cam->_vircamTargetPitch, 0);
    EXPECT_FALSE(pivot->localRotation() == Quaternion::identity());
    frames(300);
    EXPECT_TRUE(pivot->localRotation() == Quaternion::identity());
}

} // namespace
