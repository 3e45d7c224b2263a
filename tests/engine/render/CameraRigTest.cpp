// The main camera follows the live virtual camera: follow placement, priorities, noise, lens and blends.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;

namespace {
// Each test sets up a shared target and one or more virtual cameras, steps the whole world in
// frames of a sixtieth of a second, then checks where the brain has put the main camera and what
// it did to the lens. Settings go in on the virtual cameras and the target; results come out of
// the main camera's transform, its lens and the brain. The world is global, so the fixture resets
// it before and after each test. It also starts with a blend time of zero, which makes a switch a
// cut unless a test asks for easing.
constexpr float kDt = 1.f / 60.f;

// Turns the follow target in its late callback, as the on-foot camera step does.
struct LateTurner : Component {
    float yawPerFrame = 10;
    void LateUpdate() override { transform()->Rotate({0, yawPerFrame, 0}); }
};

struct CameraRigTest : ::testing::Test {
    GameObject* target = nullptr;
    Transform* cam = nullptr;
    CameraBrain* brain = nullptr;
    Camera* lens = nullptr;

    void SetUp() override {
        World::reset();
        target = GameObject::Create("Target");
        GameObject* main = GameObject::Create("Main Camera");
        lens = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        brain->blendTime = 0;
        cam = main->transform();
    }
    void TearDown() override { World::reset(); }

    // Leaves every other setting at the component's default, and some tests depend on those: the
    // expected x of 0.5 in later positions is the default shoulder offset.
    VirtualCamera* vcam(const char* name, int priority) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->follow = target->transform();
        return v;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kDt);
    }
};

} // namespace

TEST_F(CameraRigTest, FollowSitsAtTheShoulderBehindTheTargetLookingAlongIt) {
    VirtualCamera* v = vcam("Follow", 10);
    v->shoulderOffset = {0.5f, 0.2f, 0};
    v->cameraDistance = 4;
    v->fieldOfView = 50;
    target->transform()->set_position({1, 2, 3});
    target->transform()->set_eulerAngles({0, 90, 0});   // facing +x; its right is -z
    frames(1);
    // The target's back is -x and its right is -z, so x is 1 - 4 = -3, y is 2 + 0.2 = 2.2 and z is
    // 3 - 0.5 = 2.5.
    EXPECT_EQ(cam->position(), Vector3(-3.f, 2.2f, 2.5f));
    EXPECT_EQ(cam->rotation(), target->transform()->rotation());
    EXPECT_FLOAT_EQ(lens->fieldOfView, 50.f);
}

TEST_F(CameraRigTest, PlacedAfterTheLateCallbacksOfTheSameFrame) {
    vcam("Follow", 10)->cameraDistance = 3;
    target->AddComponent<LateTurner>();
    frames(3);
    // Three frames of 10 degrees make 30. A camera placed before the late callbacks would be one
    // frame behind and read 20.
    EXPECT_NEAR(cam->eulerAngles().y, 30.f, 1e-3f);
    EXPECT_EQ(cam->forward(), target->transform()->forward());
}

TEST_F(CameraRigTest, TheLiveCameraIsTheHighestPriorityEnabledOne) {
    VirtualCamera* follow = vcam("Follow", 10);
    VirtualCamera* aim = vcam("Aim", 20);
    aim->cameraDistance = 1;
    follow->cameraDistance = 5;
    frames(1);
    EXPECT_EQ(brain->liveCamera(), aim);
    aim->gameObject()->SetActive(false);   // the aim camera object off
    frames(1);
    EXPECT_EQ(brain->liveCamera(), follow);
    EXPECT_EQ(cam->position(), Vector3(0.5f, 0, -5));
    aim->gameObject()->SetActive(true);
    // The object is active again and only the component is off, so either switch alone must take
    // the camera out of the running.
    aim->enabled = false;
    frames(1);
    EXPECT_EQ(brain->liveCamera(), follow);
    // Of equal priorities the one enabled last is live.
    aim->priority = 10;
    aim->enabled = true;
    // No frame runs between the change and this question, so the answer has to come from the
    // current state and not from the last frame's choice.
    EXPECT_TRUE(aim->isLive());
    follow->enabled = false;
    follow->enabled = true;
    EXPECT_TRUE(follow->isLive());
}

TEST_F(CameraRigTest, NoiseShakesWithinItsAmplitudeOnlyWhileTheGainIsUp) {
    VirtualCamera* v = vcam("Follow", 10);
    // The target stays put throughout, so any distance from this pose is noise alone.
    const CameraPose still = v->pose();
    float largest = 0;
    v->noise.amplitudeGain = 5;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        const float moved = Vector3::Distance(cam->position(), still.position);
        largest = std::max(largest, moved);
        // The length of the amplitude vector bounds the offset even if all axes peak together; the
        // gain of 5 scales it, and the small extra absorbs rounding.
        EXPECT_LE(moved, v->noise.positionAmplitude.magnitude() * 5 + 1e-4f);
        EXPECT_LE(Quaternion::Angle(cam->rotation(), still.rotation), v->noise.rotationAmplitude.magnitude() * 5 + 1e-3f);
    }
    // Without this check, a camera that never shook would pass the limits above.
    EXPECT_GT(largest, 0.01f);
    v->noise.amplitudeGain = 0;
    frames(1);
    EXPECT_EQ(cam->position(), still.position);
    EXPECT_EQ(cam->rotation(), still.rotation);
}

TEST_F(CameraRigTest, ASwitchEasesOverTheBlendTime) {
    brain->blendTime = 0.5f;
    VirtualCamera* follow = vcam("Follow", 10);
    follow->cameraDistance = 6;
    follow->fieldOfView = 60;
    frames(1);   // the first live camera is a cut
    EXPECT_EQ(cam->position(), Vector3(0.5f, 0, -6));
    VirtualCamera* aim = vcam("Aim", 20);
    aim->cameraDistance = 2;
    aim->fieldOfView = 40;
    frames(16);  // 15 frames into 30: half way, where the ease is half way too
    // The frame that first sees the new camera starts the blend at zero, so 16 frames give 15
    // steps, or 0.25 s of 0.5 s. Half way from -6 to -2 is -4, and from 60 to 40 is 50.
    EXPECT_NEAR(cam->position().z, -4.f, 1e-3f);
    EXPECT_NEAR(lens->fieldOfView, 50.f, 1e-3f);
    // These bring the blend to 30 of 30 steps, so the end pose must be met exactly, with no
    // remainder of the old one.
    frames(15);
    EXPECT_EQ(cam->position(), Vector3(0.5f, 0, -2));
    EXPECT_FLOAT_EQ(lens->fieldOfView, 40.f);
}

TEST_F(CameraRigTest, WithoutAVirtualCameraTheCameraIsLeftAlone) {
    cam->set_position({7, 8, 9});
    VirtualCamera* v = vcam("Follow", 10);
    v->enabled = false;
    frames(2);
    EXPECT_EQ(cam->position(), Vector3(7, 8, 9));
    EXPECT_EQ(brain->liveCamera(), nullptr);
}

TEST_F(CameraRigTest, WithoutATargetTheVirtualCameraFramesFromItsOwnObject) {
    VirtualCamera* v = vcam("Fixed", 10);
    // Without a target the pose is the object's own, with neither shoulder offset nor camera
    // distance added.
    v->follow.reset();
    v->transform()->set_position({4, 5, 6});
    v->transform()->set_eulerAngles({20, 0, 0});
    frames(1);
    EXPECT_EQ(cam->position(), Vector3(4, 5, 6));
    EXPECT_EQ(cam->rotation(), Quaternion::Euler(20, 0, 0));
}
