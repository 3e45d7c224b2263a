// The on-foot controller on the real player build over a flat ground: jump acceptance, speeds and stamina,
// water bands, the long-fall knock-down, the camera's pitch limits and sensitivity, footsteps.
#include <cmath>

#include "SoundTestScene.h"
#include "content/PlayerBuild.h"
#include "content/world/WorldLayers.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/frame/SoundManager.h"
#include "game/player/CharacterComponents.h"
#include "game/player/P_Locomotion_StateMachine.h"
#include "game/player/RagDoll.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/VircamShake.h"

namespace {

using namespace engine;

// Builds the player in a small world with one flat ground and drives it through posted input and
// fixed frames, then reads the results from the controller, animator, ragdoll and list of played
// clips. SetUp wires the clips and lets the player settle, so tests start from standing. Tests
// then set public fields or teleport the player with place(), step time with press() and frames(),
// and compare. Gravity is often set to zero to hold a height while a timer or a water band is
// examined. Input is global state, so it is reset on both sides of a test.
struct OnFootTest : SoundTestScene {
    GameObject* player = nullptr;
    ThirdPersonController* tpc = nullptr;
    RagDoll* ragdoll = nullptr;
    SoundManager* hub = nullptr;

    void SetUp() override {
        SoundTestScene::SetUp();
        Input::Reset();
        World::get().begin_build();
        ground("Ground", 0);
        // The orbit camera starts behind the player, who faces +x.
        GameObject::Create("Main Camera");
        GameObject* audio = GameObject::Create("SoundManager");
        hub = audio->AddComponent<SoundManager>();
        hub->P_SFX_source = audio->AddComponent<AudioSource>();
        hub->meleSwing = clip("swing");
        player = GameObject::Create("Player");
        player->transform()->SetPositionAndRotation({0, 0.05f, 0}, Quaternion::Euler(0, 90, 0));
        player->AddComponent<ThirdPersonController>();
        content::build_player_on_foot(player);
        tpc = player->GetComponent<ThirdPersonController>();
        ragdoll = player->GetComponent<RagDoll>();
        tpc->fall_Hit_Ground = clip("fall_hit");
        tpc->hurt_Ground = clip("hurt_ground");
        tpc->jumpLand_Water = clip("splash");
        // One clip per surface, so a clip's name alone tells which list a step came from.
        tpc->footStep_Concrete = {clip("step_concrete")};
        tpc->footStep_Grass = {clip("step_grass")};
        tpc->footStep_Water = {clip("step_water")};
        World::get().end_build();
        // The player starts 0.05 above the ground and needs these frames to come to rest.
        frames(5);
    }
    // Some tests end with an axis still pushed, as the walking one does with Vertical at 1;
    // without the reset that would carry over.
    void TearDown() override {
        Input::Reset();
        Physics::ResetSettings();
        SoundTestScene::TearDown();
    }
    // The box is 1 high and centred half a unit below `top`, so its upper face lies exactly at
    // `top`. It reaches 10 units from `at` along x and z; at.y is ignored.
    static BoxCollider* ground(const char* name, float top, Vector3 at = {}) {
        GameObject* g = GameObject::Create(name);
        g->layer = world::kGroundLayer;
        g->transform()->set_position({at.x, top - 0.5f, at.z});
        auto* b = g->AddComponent<BoxCollider>();
        b->size = {20, 1, 20};
        return b;
    }
    Vector3 pos() const { return player->transform()->position(); }
    // Clears the vertical speed too, otherwise a fall or jump from before the move would go on at
    // the new spot.
    void place(Vector3 p) {
        player->transform()->set_position(p);
        tpc->_verticalVelocity = 0;
    }
    // The release is posted after the frame, so it is first seen by the next one. A press
    // therefore uses up one frame, which callers subtract from their own counts.
    static void press(const char* button) {
        Input::PostButton(button, true);
        frames(1);
        Input::PostButton(button, false);
    }
    // Frames as the program runs them: the input step first.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            World::get().frame(kDt);
        }
    }
    // Valid just in the frame of the jump: at gravity -15 one frame takes off 0.25, inside the 0.3
    // tolerance, while two take off 0.5.
    bool jumped() const { return std::fabs(tpc->_verticalVelocity - 6) < 0.3f; }
    bool played_clip(const std::string& name) const {
        for (auto& p : played())
            if (p.clip == name) return true;
        return false;
    }
};

TEST_F(OnFootTest, StandsOnTheGroundAndJumpsAtSixUpward) {
    EXPECT_TRUE(tpc->Grounded);
    EXPECT_NEAR(pos().y, 0.02f - 0.03f, 0.02f);
    press("Jump");
    EXPECT_TRUE(jumped());
    EXPECT_TRUE(tpc->isJumping);
    EXPECT_TRUE(played_clip("swing"));
    // At gravity -15 a jump at 6 lasts 2 * 6 / 15 = 0.8 s, or 48 frames. Frame 12 is still on the
    // way up, and the 60 after it leave time to land.
    frames(12);
    EXPECT_FALSE(tpc->Grounded);
    EXPECT_GT(pos().y, 0.5f);
    frames(60);
    EXPECT_TRUE(tpc->Grounded);
    EXPECT_FALSE(tpc->isJumping);
    EXPECT_NEAR(pos().y, -0.01f, 0.02f);
}

TEST_F(OnFootTest, AJumpPressedJustBeforeLandingIsDoneOnLanding) {
    struct Case {
        int framesBefore;   // at 60 frames a second
        bool jumps;
    };
    // Brackets how long an early press is remembered: 10 frames (0.17 s) still counts, 16 (0.27 s)
    // does not.
    for (Case c : {Case{3, true}, Case{10, true}, Case{16, false}, Case{20, false}}) {
        SCOPED_TRACE(c.framesBefore);
        tpc->Gravity = 0;
        place({0, 2, 0});   // hanging in the air
        // Long enough for the grace after leaving the ground to run out, or the press would jump
        // in mid-air at once.
        frames(30);
        press("Jump");
        // press() already ran one frame, so the landing comes framesBefore frames after the press.
        frames(c.framesBefore - 1);
        EXPECT_FALSE(tpc->isJumping);
        place({0, 0.0f, 0});   // landed
        frames(2);
        EXPECT_EQ(tpc->isJumping, c.jumps);   // with no gravity a jump shows as its cool-down
        // Lets the cool-down end, so the next case starts with isJumping false.
        frames(30);
    }
}

TEST_F(OnFootTest, AJumpPressedJustAfterLeavingAnEdgeIsStillDone) {
    struct Case {
        int framesAfter;
        bool jumps;
    };
    // Brackets the grace after leaving the ground: a press after 10 frames still jumps, after 14
    // it does not.
    for (Case c : {Case{2, true}, Case{10, true}, Case{14, false}, Case{30, false}}) {
        SCOPED_TRACE(c.framesAfter);
        tpc->Gravity = 0;
        place({0, 0.0f, 0});
        // Standing this long ends the cool-down of the previous case's jump and renews the grace.
        frames(30);
        place({0, 2, 0});   // walked off
        frames(c.framesAfter);
        press("Jump");
        EXPECT_EQ(tpc->isJumping, c.jumps);   // with no gravity a jump shows as its cool-down
    }
}

TEST_F(OnFootTest, ASecondJumpWithinTheCooldownAndAJumpWhileCrouchedAreRefused) {
    struct Case {
        int framesBetween;
        bool jumps;
    };
    for (Case c : {Case{10, false}, Case{20, false}, Case{26, true}}) {
        SCOPED_TRACE(c.framesBetween);
        tpc->Gravity = -15;
        frames(40);
        press("Jump");
        ASSERT_TRUE(jumped());
        // With the player grounded again, being in the air can't be the reason for a refusal,
        // which leaves the cool-down. The speed of 6 is gone as well, so jumped() can't report the
        // first jump twice.
        place({0, 0.0f, 0});   // back on the ground at once
        tpc->_verticalVelocity = -2;
        // The second press is handled in the last of the framesBetween frames, hence one less
        // here. The cool-down ends somewhere between 20 and 26 frames.
        frames(c.framesBetween - 1);
        press("Jump");
        EXPECT_EQ(jumped(), c.jumps);
        place({0, 0.0f, 0});
        frames(40);
    }
    press("Crouch");
    EXPECT_TRUE(tpc->isCrouching);
    EXPECT_NEAR(player->GetComponent<CharacterController>()->radius, 0.6f, 1e-6f);
    press("Jump");
    EXPECT_FALSE(jumped());
}

TEST_F(OnFootTest, WalksAlongTheCameraForwardAndTheSpeedEasesInRoundedToThousandths) {
    Input::SetAxis("Vertical", 1);
    // First frames from rest: lerp(h, 2, 1/6) of the speed actually made, to the thousandth.
    frames(1);
    // From rest, 2 / 6 = 0.3333 rounds to 0.333. The next frame gives 0.333 + 1.667 / 6 = 0.6108,
    // rounded to 0.611.
    EXPECT_FLOAT_EQ(tpc->_speed, 0.333f);
    frames(1);
    EXPECT_FLOAT_EQ(tpc->_speed, 0.611f);
    frames(60);
    EXPECT_FLOAT_EQ(tpc->_speed, 2);
    float x = pos().x;
    frames(60);
    // Sixty frames are one second, so the distance equals the speed. Moving along x with z
    // unchanged shows that forward follows the camera.
    EXPECT_NEAR(pos().x - x, 2.0f, 0.02f);
    EXPECT_NEAR(pos().z, 0, 0.05f);
    EXPECT_NEAR(player->GetComponent<Animator>()->GetFloat("Speed"), 2, 1e-3f);
}

TEST_F(OnFootTest, SprintRunsAtTwelveOnStaminaAndFallsBackWhenItIsSpent) {
    struct Case {
        float stamina;
        float speed;
        float staminaAfter;
    };
    for (Case c : {Case{100, 12, 99}, Case{0, 2, 0}}) {
        SCOPED_TRACE(c.stamina);
        tpc->stamina = c.stamina;
        Input::SetAxis("Horizontal", 1);   // sideways: sprint runs straight ahead of the camera anyway
        Input::PostButton("Sprint", true);
        // One second serves both checks: the speed has time to settle, even coming down from the
        // previous case's 12, and sprinting costs one point of stamina.
        frames(60);
        EXPECT_NEAR(tpc->_speed, c.speed, 1e-3f);
        EXPECT_NEAR(tpc->stamina, c.staminaAfter, 0.02f);
        // A sprint clears the sideways input; with stamina spent the input stays as pushed and the
        // player walks.
        EXPECT_NEAR(tpc->input.x, c.stamina > 0 ? 0 : 1, 1e-6f);
        Input::PostButton("Sprint", false);
        Input::SetAxis("Horizontal", 0);
        frames(5);
    }
}

TEST_F(OnFootTest, StaminaRefillsOnlyWithoutInputByTenPercentOfWhatIsMissingPerSecond) {
    tpc->stamina = 50;
    Input::SetAxis("Vertical", 1);
    frames(60);
    EXPECT_FLOAT_EQ(tpc->stamina, 50);
    Input::SetAxis("Vertical", 0);
    frames(60);
    // Each frame restores 0.1 / 60 of the gap, so 50 missing shrinks to about 45.24 and stamina
    // reaches 54.76. A steady refill would give 55, outside the tolerance.
    EXPECT_NEAR(tpc->stamina, 100 - 50 * std::pow(1 - 0.1f / 60, 60), 0.01f);
}

TEST_F(OnFootTest, WadesAndSwimsByHeight) {
    struct Case {
        float y;
        bool onWater, swimming;
        float bottomClamp;
    };
    // The rows straddle the two limits: wading begins between -5 and -5.55, swimming between -6.64
    // and -6.7. The last row rises from -9 to -6 to check that swimming ends again.
    const Case cases[] = {{-5.0f, false, false, -30}, {-5.55f, true, false, 0}, {-6.0f, true, false, 0},
                          {-6.64f, true, false, 0},   {-6.7f, true, true, 0},    {-9.0f, true, true, 0},
                          {-6.0f, true, false, 0}};
    // Without gravity the height stays at the row's value during the frame.
    tpc->Gravity = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        place({3000, c.y, 50});   // away from the ground and the swim surface
        frames(1);
        EXPECT_EQ(tpc->onWater, c.onWater);
        EXPECT_EQ(tpc->isSwimming, c.swimming);
        EXPECT_EQ(tpc->BottomClamp, c.bottomClamp);
        EXPECT_EQ(player->GetComponent<Animator>()->GetBool("isSwimming"), c.swimming);
    }
    // Crouching in water is undone in the same frame.
    place({3000, -6.0f, 50});
    press("C");
    EXPECT_FALSE(tpc->isCrouching);
}

TEST_F(OnFootTest, ALongFallKnocksDownOnLandAndOnlySplashesInDeepWater) {
    struct Case {
        float groundTop;
        float dropFrom;
        bool armed, knockedDown;
        const char* sound;
    };
    const Case cases[] = {{0, 5, false, false, nullptr},          // ground within 8 below
                          {0, 12, true, true, "fall_hit"},        // a roof higher than 8
                          {-9, 12, true, false, "splash"}};       // into deep water
    // Gives each case its own landing spot 100 units further on, clear of the 20-unit-wide grounds
    // left by earlier cases.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropFrom);
        // Back on the feet from an earlier case's knock-down.
        ragdoll->DisableRagdoll();
        ragdoll->ComponentsStatus(true);
        ragdoll->_currentState = RagDoll_State::Idle;
        forget_played();
        Vector3 at{3000.0f + 100.0f * float(++n), 0, 0};
        ground("Landing", c.groundTop, at);
        tpc->Gravity = -15;
        // The drop is measured from the ground's top, so the deep-water case starts at y = 3,
        // above the water.
        place({at.x, c.groundTop + c.dropFrom, 0});
        frames(2);
        EXPECT_EQ(tpc->canFallRagdoll, c.armed);
        // A drop of 12 at gravity -15 takes about 1.3 s, or 76 frames, so the player has landed
        // well before the checks.
        frames(150);
        EXPECT_TRUE(tpc->Grounded);
        EXPECT_FALSE(tpc->canFallRagdoll);
        EXPECT_EQ(ragdoll->_currentState == RagDoll_State::Ragdoll, c.knockedDown);
        if (c.sound) {
            EXPECT_TRUE(played_clip(c.sound));
        }
        EXPECT_EQ(played_clip("hurt_ground"), c.knockedDown);
    }
}

TEST_F(OnFootTest, FallingStopsGainingSpeedAtTheTerminalSpeed) {
    place({3000, 500, 0});
    // At gravity -15 the speed reaches 53 after about 3.5 s. In these 5 s the player falls some
    // 170 units, so it is still in the air when checked.
    frames(300);
    EXPECT_FLOAT_EQ(tpc->_verticalVelocity, -53);
}

TEST_F(OnFootTest, PitchStaysWithinItsLimitsAndAboveZeroInWater) {
    struct Case {
        float pad;
        float y;
        float pitch;
    };
    tpc->Gravity = 0;
    // Positive pad input lowers the pitch. The water case starts from the -30 left by the case
    // before, so the raised limit has to bring the pitch back up to 0.
    for (Case c : {Case{-500, 0.0f, 70}, Case{500, 0.0f, -30}, Case{500, -6.0f, 0}}) {
        SCOPED_TRACE(c.pad);
        place({c.y < 0 ? 3000.0f : 0.0f, c.y, 0});
        Input::SetAxis("TouchPad Y", c.pad);
        frames(120);
        EXPECT_FLOAT_EQ(tpc->_vircamTargetPitch, c.pitch);
        // The angle is compared in the 0 to 360 range, where a pitch of -30 reads as 330.
        EXPECT_NEAR(tpc->VircamCameraTarget->eulerAngles().x, c.pitch < 0 ? c.pitch + 360 : c.pitch, 1e-2f);
        Input::SetAxis("TouchPad Y", 0);
    }
}

TEST_F(OnFootTest, AZeroSensitivityNeverPutsNaNIntoTheCamera) {
    tpc->Set_Main_Sensitivity(0);
    EXPECT_GT(tpc->main_Sensitivity, 0);
    EXPECT_TRUE(std::isfinite(tpc->current_Sensitivity));
    // Recovery matters as much as the zero itself: a NaN carried into later arithmetic stays NaN,
    // and this comparison would fail.
    tpc->Set_Main_Sensitivity(2);
    EXPECT_NEAR(tpc->current_Sensitivity, 2, 1e-5f);
    tpc->Set_Main_Sensitivity(0);
    Input::SetAxis("TouchPad X", 100);
    frames(30);
    EXPECT_TRUE(std::isfinite(tpc->_vircamTargetYaw));
    EXPECT_TRUE(std::isfinite(tpc->VircamCameraTarget->rotation().w));
    tpc->Set_Main_Sensitivity(1);
    EXPECT_NEAR(tpc->current_Sensitivity, 1, 1e-5f);
}

TEST_F(OnFootTest, FootstepsPlayEachTimeTheCycleCrossesItsTwoPoints) {
    // Updates that step over 0.3 and 0.7 without landing on them still step.
    P_Locomotion_StateMachine hook;
    Animator& anim = *player->GetComponent<Animator>();
    anim.enabled = false;   // only this hook steps
    tpc->_speed = 5;         // heard at full volume
    AnimatorStateInfo info;
    info.normalizedTime = 0.1f;
    hook.OnStateEnter(anim, info, 0);
    forget_played();
    int steps = 0;
    // From 0.1, the steps fall at 0.31 and 0.72, then in the second cycle at 1.35 and 1.8, which
    // makes four. The updates at 0.29, 0.5 and 1.1 cross neither point.
    for (float t : {0.29f, 0.31f, 0.5f, 0.72f, 1.1f, 1.35f, 1.8f}) {
        info.normalizedTime = t;
        hook.OnStateUpdate(anim, info, 0);
    }
    frames(1);
    for (auto& p : played()) steps += p.clip == "step_concrete";
    EXPECT_EQ(steps, 4);
}

} // namespace
