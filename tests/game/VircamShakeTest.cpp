// Camera shake: the live camera's noise gain eases in and out at the requested rates, the first timer to end
// stops the shake, and switching cameras leaves the other's gain alone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/VirtualCamera.h"
#include "game/player/VircamShake.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 60.f;

struct VircamShakeTest : ::testing::Test {
    VirtualCamera* follow = nullptr;
    VirtualCamera* aim = nullptr;
    VircamShake* shake = nullptr;

    void SetUp() override {
        World::reset();
        World::get().begin_build();
        follow = GameObject::Create("PlayerFollowCamera")->AddComponent<VirtualCamera>();
        aim = GameObject::Create("PlayerAimCamera")->AddComponent<VirtualCamera>();
        shake = GameObject::Create("VircamShake")->AddComponent<VircamShake>();
        shake->playerVirtualCamera = follow;
        shake->aimVirtualCamera = aim;
        World::get().end_build();
    }
    void TearDown() override { World::reset(); }

    float& gain(VirtualCamera* c) const { return c->noise.amplitudeGain; }
    // Frames until the shake is over (or `limit`), with the gain after each.
    std::vector<float> shakeFrames(int limit) {
        std::vector<float> g;
        while (shake->startShake && int(g.size()) < limit) {
            World::get().frame(kDt);
            g.push_back(gain(follow));
        }
        return g;
    }
};

} // namespace

TEST_F(VircamShakeTest, CreationTargetsThePlayerCameraAtRest) {
    EXPECT_EQ(VircamShake::Instance.get(), shake);
    EXPECT_EQ(shake->noiseTarget.get(), follow);
    EXPECT_FALSE(shake->startShake);
    EXPECT_EQ(shake->intensity, 0.f);
}

TEST_F(VircamShakeTest, EasesInAtTheFadeInRateAndOutAtTheFadeOutRate) {
    shake->ShakeCamera(5, 0.3f, 10, 5);
    const std::vector<float> in = shakeFrames(100);
    ASSERT_EQ(in.size(), 18u);   // 0.3 s of 1/60 s frames
    // While shaking each frame closes 10/60 of the gap to the intensity; the timer ends after the last rise.
    float g = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        g += (5 - g) * (10 * kDt);
        EXPECT_NEAR(in[i], g, 1e-4f) << "frame " << i;
    }
    EXPECT_GT(in.back() / 5, 0.94f);
    EXPECT_LT(in.back() / 5, 0.97f);
    float before = in.back();
    for (int i = 0; i < 60; ++i) {
        World::get().frame(kDt);
        EXPECT_NEAR(gain(follow), before * (1 - 5 * kDt), 1e-4f);
        before = gain(follow);
    }
    EXPECT_LT(gain(follow), 0.05f);
}

TEST_F(VircamShakeTest, TheEarlierTimerEndsALaterLongerShake) {
    shake->ShakeCamera(5, 0.3f, 10, 5);
    for (int i = 0; i < 6; ++i) World::get().frame(kDt);
    shake->ShakeCamera(2, 1.0f, 20, 1);
    EXPECT_EQ(shake->intensity, 2.f);
    EXPECT_EQ(shake->fadeIN, 20.f);
    EXPECT_EQ(shake->fadeOUT, 1.f);
    const std::vector<float> rest = shakeFrames(100);
    EXPECT_EQ(rest.size(), 12u);   // the first request's 0.3 s, not the second's 1 s
    EXPECT_FALSE(shake->startShake);
}

TEST_F(VircamShakeTest, SwitchingCamerasLeavesTheOtherGainWhereItStood) {
    shake->ShakeCamera(5, 10, 10, 5);
    for (int i = 0; i < 10; ++i) World::get().frame(kDt);
    const float held = gain(follow);
    shake->SetAimVirtualCamera();
    for (int i = 0; i < 10; ++i) World::get().frame(kDt);
    EXPECT_EQ(gain(follow), held);
    EXPECT_GT(gain(aim), 0.f);
    shake->SetPlayerVirtualCamera();
    World::get().frame(kDt);
    EXPECT_GT(gain(follow), held);
}

TEST_F(VircamShakeTest, ATimeScaleOfZeroHoldsTheGainAndTheTimer) {
    shake->ShakeCamera(5, 0.3f, 10, 5);
    for (int i = 0; i < 5; ++i) World::get().frame(kDt);
    const float held = gain(follow);
    Time::timeScale = 0;
    for (int i = 0; i < 120; ++i) World::get().frame(kDt);
    EXPECT_EQ(gain(follow), held);
    EXPECT_TRUE(shake->startShake);
}
