// The player's ragdoll on the real player build over a flat ground: handing control over and back, the wake and
// blend timings, face-up or face-down by the hips, placing the root under the body, the hard landing, throws
// with an impulse, the key and the mouse test tool.
#include <cmath>

#include "SoundTestScene.h"
#include "content/PlayerBuild.h"
#include "content/MenuLayout.h"
#include "content/PlayerRagdoll.h"
#include "content/UiBuild.h"
#include "content/world/WorldLayers.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/player/CharacterComponents.h"
#include "game/player/Player_Health.h"
#include "game/player/RagDoll.h"
#include "game/player/RagDoll_Shoot.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/VircamShake.h"

namespace {

using namespace engine;
using S = RagDoll_State;

// Builds the whole player over a flat ground and reads the ragdoll's fields directly. A knock-down
// runs from Idle through Ragdoll, ResettingBones and StandingUp back to Idle, and the helpers step
// frames and wait for those changes. Tests whose cases need a fresh player call SetUp and TearDown
// themselves and end with one more SetUp.
struct RagDollTest : SoundTestScene {
    GameObject* player = nullptr;
    RagDoll* ragdoll = nullptr;
    ThirdPersonController* tpc = nullptr;
    Shooter_Controller_3rd_Person* combat = nullptr;
    Player_Health* health = nullptr;
    VircamShake* shake = nullptr;
    Button* wheelButton = nullptr;

    void SetUp() override {
        SoundTestScene::SetUp();
        Input::Reset();
        // The wake times are random, and a fixed seed makes each run draw the same ones.
        Random::InitState(1);
        World::get().begin_build();
        GameObject* g = GameObject::Create("Ground");
        g->layer = world::kGroundLayer;
        // A box one unit high centred at -0.5 has its top at exactly 0, the height at which the
        // root is expected after waking.
        g->transform()->set_position({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {40, 1, 40};
        GameObject* camera = GameObject::Create("Main Camera");
        camera->transform()->SetPositionAndRotation({0, 2, -5}, Quaternion::Euler(10, 0, 0));
        shake = GameObject::Create("Shake")->AddComponent<VircamShake>();
        player = GameObject::Create("Player");
        player->transform()->set_position({0, 0.02f, 0});
        player->AddComponent<ThirdPersonController>();
        combat = player->AddComponent<Shooter_Controller_3rd_Person>();
        wheelButton = GameObject::Create("OpenWheel")->AddComponent<Button>();
        combat->openWheel = wheelButton;
        health = player->AddComponent<Player_Health>();
        content::build_player_on_foot(player);
        // Fetched only after the build, which is what puts the ragdoll on the player.
        ragdoll = player->GetComponent<RagDoll>();
        tpc = player->GetComponent<ThirdPersonController>();
        World::get().end_build();
        // A few frames for the player to settle on the ground and into the standing pose before a
        // test looks at it.
        frames(5);
    }
    void TearDown() override {
        Input::Reset();
        // The time scale is global and one test halves it; left alone, it would slow down the
        // tests that follow.
        Time::timeScale = 1;
        Physics::ResetSettings();
        SoundTestScene::TearDown();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input moves on once for each world frame, so a posted key counts as newly pressed in
            // one frame only.
            Input::BeginFrame();
            World::get().frame(kDt);
        }
    }
    // Frames until the state leaves `s`; -1 when it has not within `limit`.
    int frames_while(S s, int limit = 1200) const {
        // At least one frame runs, and the result is the number of the frame in which the state
        // changed. The default limit is 20 seconds, far longer than any of the states should last.
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (ragdoll->_currentState != s) return n;
        }
        return -1;
    }
    Animator* animator() const { return player->GetComponent<Animator>(); }
    Transform* hips() const { return ragdoll->_hipsBone.get(); }
    bool physics_on() const {
        for (auto& b : ragdoll->_ragdollRigidbodies)
            if (b->isKinematic) return false;
        for (auto& c : ragdoll->_colliders)
            if (!c->enabled) return false;
        // Empty lists would pass both loops without checking anything, so they count as a failure
        // here.
        return !ragdoll->_ragdollRigidbodies.empty() && !ragdoll->_colliders.empty();
    }
    bool physics_off() const {
        for (auto& b : ragdoll->_ragdollRigidbodies)
            if (!b->isKinematic) return false;
        for (auto& c : ragdoll->_colliders)
            if (c->enabled) return false;
        return true;
    }
    // All that a knock-down takes away, in one place: the controller's ragdoll flag, combat, the
    // weapon wheel button, the animator and the character controller. Control is back only when
    // all five are.
    bool player_has_control() const {
        return !tpc->ragDollActive && combat->enabled && wheelButton->interactable && animator()->enabled &&
               player->GetComponent<CharacterController>()->enabled;
    }
    // Stops the simulation where the bones are, so a pose set by hand is what waking sees.
    void freeze_bodies() {
        // Only the simulation stops. The state and the wake timer run on, so the ragdoll still
        // wakes and reads the bones as the test has placed them.
        for (auto& b : ragdoll->_ragdollRigidbodies) b->isKinematic = true;
    }
    // Call it while the player is lying. A failed ASSERT in here leaves only this helper, so the
    // calling test goes on and reports its own checks as well.
    void get_up_fully() {
        ASSERT_NE(frames_while(S::Ragdoll), -1);
        ASSERT_NE(frames_while(S::ResettingBones), -1);
        ASSERT_NE(frames_while(S::StandingUp), -1);
    }
};

TEST_F(RagDollTest, StartsAnimatedWithThePhysicsOff) {
    EXPECT_EQ(ragdoll->_currentState, S::Idle);
    EXPECT_EQ(ragdoll->_ragdollRigidbodies.size(), 12u);
    EXPECT_EQ(ragdoll->_colliders.size(), 12u);
    EXPECT_EQ(ragdoll->_bones.size(), size_t(kHumanBoneCount));
    // The hips come first in the list. Other tests rely on this when they read element 0 of the
    // stored poses.
    EXPECT_EQ(ragdoll->_bones[0].get(), animator()->GetBoneTransform(HumanBodyBones::Hips));
    EXPECT_TRUE(physics_off());
    EXPECT_TRUE(player_has_control());
    // Not armed at the start, so the first knock-down after loading costs no health.
    EXPECT_FALSE(ragdoll->canRagdollHurt);
}

TEST_F(RagDollTest, AKnockDownGoesThroughEveryStateAndHandsControlBack) {
    ragdoll->TriggerRagdoll_NoForce();
    // No frame has run since the trigger: the state, the physics and the loss of control all
    // change within the call itself.
    EXPECT_EQ(ragdoll->_currentState, S::Ragdoll);
    EXPECT_TRUE(physics_on());
    EXPECT_FALSE(animator()->enabled);
    EXPECT_FALSE(player->GetComponent<CharacterController>()->enabled);
    EXPECT_TRUE(tpc->ragDollActive);
    EXPECT_FALSE(combat->enabled);
    EXPECT_FALSE(wheelButton->interactable);
    EXPECT_EQ(combat->lookWeight, 0);

    ASSERT_NE(frames_while(S::Ragdoll), -1);
    EXPECT_EQ(ragdoll->_currentState, S::ResettingBones);
    // While the bones blend toward the stand-up pose the bodies are still switched on and control
    // is still withheld; both change later, at different steps.
    EXPECT_TRUE(physics_on());
    EXPECT_TRUE(tpc->ragDollActive);

    ASSERT_NE(frames_while(S::ResettingBones), -1);
    EXPECT_EQ(ragdoll->_currentState, S::StandingUp);
    // The physics goes off in the same step in which the animator comes back, so the two never
    // drive the bones together.
    EXPECT_TRUE(physics_off());
    EXPECT_TRUE(animator()->enabled);
    EXPECT_TRUE(animator()->GetCurrentAnimatorStateInfo(0).IsName(ragdoll->GetStandUpStateName()));
    EXPECT_TRUE(tpc->ragDollActive);   // still the stand-up's until it ends

    ASSERT_NE(frames_while(S::StandingUp), -1);
    EXPECT_EQ(ragdoll->_currentState, S::Idle);
    EXPECT_TRUE(player_has_control());
    EXPECT_EQ(animator()->currentStateName(0), "Locomotion");
    EXPECT_TRUE(physics_off());
}

TEST_F(RagDollTest, WakeTimeAndBlendTimeInGameTime) {
    struct Case {
        float timeScale;
        // At half speed each frame adds only half as much game time, so a wake time of 3 takes 360
        // frames instead of 180.
        float framesPerGameSecond;
    };
    for (Case c : {Case{1, 60}, Case{0.5f, 120}}) {
        SCOPED_TRACE(c.timeScale);
        Time::timeScale = c.timeScale;
        // From the second round on the trigger comes during the stand-up, so the timings must also
        // hold for a get-up that was cut short.
        for (int i = 0; i < 3; ++i) {
            ragdoll->TriggerRagdoll_NoForce();
            // Read straight after the trigger, as the next one draws a new value.
            float wake = ragdoll->_timeToWakeUp;
            EXPECT_GE(wake, RagDoll::kMinWakeTime);
            EXPECT_LE(wake, RagDoll::kMaxWakeTime);
            int lying = frames_while(S::Ragdoll);
            // The timer ends in the first frame that reaches the wake time, hence the rounding up.
            // One frame either way allows for the error of adding up many small steps.
            EXPECT_NEAR(lying, std::ceil(wake * c.framesPerGameSecond), 1);
            int blending = frames_while(S::ResettingBones);
            EXPECT_NEAR(blending, std::ceil(ragdoll->_timeToResetBones * c.framesPerGameSecond), 1);
        }
    }
}

TEST_F(RagDollTest, EveryTriggerDrawsANewWakeTimeWithinRange) {
    // Both start outside the range, so the first draw replaces them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 40; ++i) {
        ragdoll->TriggerRagdoll_NoForce();
        lo = std::min(lo, ragdoll->_timeToWakeUp);
        hi = std::max(hi, ragdoll->_timeToWakeUp);
    }
    EXPECT_GE(lo, 2.0f);
    EXPECT_LE(hi, 4.5f);
    // Forty draws from a range 2.5 wide must spread over more than 1.5. A value drawn once and
    // kept would give a spread of 0.
    EXPECT_GT(hi - lo, 1.5f);
}

TEST_F(RagDollTest, FaceUpOnlyWhenTheHipsForwardPointsUp) {
    struct Case {
        Vector3 hipsEuler;
        bool faceUp;
    };
    // A negative pitch lifts the hips' forward axis: -10 raises it by about 0.17, which is enough
    // to count as face up, and 20 lowers it by about 0.34. Exactly level counts as face down.
    const Case cases[] = {
        {{-90, 0, 0}, true},     // on the back
        {{-10, 40, 0}, true},    // barely up
        {{90, 0, 0}, false},     // on the front
        {{0, 0, 90}, false},     // on its side: forward exactly level
        {{0, 30, -90}, false},
        {{20, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hipsEuler);
        ragdoll->TriggerRagdoll_NoForce();
        freeze_bodies();
        hips()->SetPositionAndRotation({1, 0.3f, 2}, Quaternion::Euler(c.hipsEuler));
        // Shorter than one frame, so the very next frame wakes the player from the pose just set.
        ragdoll->_timeToWakeUp = 0.001f;
        frames(1);
        EXPECT_EQ(ragdoll->_currentState, S::ResettingBones);
        EXPECT_EQ(ragdoll->_isFacingUp, c.faceUp);
        // Compares addresses: what matters is which of the two stored poses is handed out, not
        // whether their contents look alike.
        EXPECT_EQ(&ragdoll->GetStandUpBoneTransforms(),
                  c.faceUp ? &ragdoll->_faceUpStandUpBoneTransforms : &ragdoll->_faceDownStandUpBoneTransforms);
        EXPECT_EQ(ragdoll->GetStandUpStateName(), c.faceUp ? "StandUp_FaceUp" : "StandUp_FaceDown");
    }
}

TEST_F(RagDollTest, WakingPutsTheUprightRootUnderTheBodyOnTheGroundFacingAlongIt) {
    struct Case {
        float rootYaw;
        Vector3 hipsEuler;
    };
    const Case cases[] = {
        {0, {-90, 0, 0}},     // face up, head toward -z: stands facing +z
        {0, {90, 0, 0}},      // face down, head toward +z
        {90, {90, -90, 0}},   // face down, head toward -x while the root faces +x: a half turn
        {-90, {-90, 0, 0}},   // face up, another half turn
        {30, {60, 135, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hipsEuler);
        // The root's own turn before the fall must not matter, so the cases include lying
        // directions opposite to it.
        player->transform()->set_rotation(Quaternion::Euler(0, c.rootYaw, 0));
        ragdoll->TriggerRagdoll_NoForce();
        freeze_bodies();
        Vector3 hipsAt{2, 0.25f, -1};
        Quaternion hipsTurn = Quaternion::Euler(c.hipsEuler);
        hips()->SetPositionAndRotation(hipsAt, hipsTurn);
        ragdoll->_timeToWakeUp = 0.001f;
        frames(1);
        ASSERT_EQ(ragdoll->_currentState, S::ResettingBones);

        Transform* root = player->transform();
        // The hips' up axis points to the head. Lying on the back with a pitch of -90 it is (0, 0,
        // -1), and negated it gives +z: the player sits up facing the feet. Face down it is used
        // as it is.
        Vector3 d = hipsTurn * Vector3::up();
        if (ragdoll->_isFacingUp) d = -d;
        // Flattened before normalizing, so a sloping body as in the last case still gives a level
        // direction and an upright root.
        d.y = 0;
        d = d.normalized();
        EXPECT_NEAR(Vector3::Angle(root->forward(), d), 0, 0.1f);
        EXPECT_NEAR(Vector3::Angle(root->up(), Vector3::up()), 0, 0.01f);
        // The stand-up pose's hips offset is kept under the hips; the height is the ground's.
        const RagDoll::BoneTransform& start = ragdoll->GetStandUpBoneTransforms()[0];
        // The clip starts with the hips some way off the root. Turned by the new rotation and
        // taken from the hips' place, that offset puts the root where the first stand-up frame has
        // the hips above the lying body.
        Vector3 expected = hipsAt - root->rotation() * Vector3{start.Position.x, 0, start.Position.z};
        EXPECT_NEAR(root->position().x, expected.x, 1e-3f);
        EXPECT_NEAR(root->position().z, expected.z, 1e-3f);
        EXPECT_NEAR(root->position().y, 0, 1e-3f);
        // The lying body has not moved; the first blend frame starts from it.
        EXPECT_LT((ragdoll->_ragdollBoneTransforms[0].Position - hips()->localPosition()).magnitude(), 0.02f);
    }
}

TEST_F(RagDollTest, TheBlendEndsOnTheStandUpClipsFirstFrameWhichTheAnimatorThenPlays) {
    for (bool faceUp : {true, false}) {
        SCOPED_TRACE(faceUp);
        ragdoll->TriggerRagdoll_NoForce();
        freeze_bodies();
        hips()->SetPositionAndRotation({0, 0.2f, 0}, Quaternion::Euler(faceUp ? -90.0f : 90.0f, 0, 0));
        ragdoll->_timeToWakeUp = 0.001f;
        frames(1);
        ASSERT_EQ(ragdoll->_isFacingUp, faceUp);
        // Halfway, each bone is between its lying pose and the target.
        int half = int(std::round(ragdoll->_timeToResetBones / kDt / 2));
        // One frame less, since the frame that woke the player may already count toward the blend.
        // The exact share is read from the timer below, so the check does not depend on it.
        frames(half - 1);
        ASSERT_EQ(ragdoll->_currentState, S::ResettingBones);
        float t = ragdoll->_elapsedResetBonesTime / ragdoll->_timeToResetBones;
        const auto& target = ragdoll->GetStandUpBoneTransforms();
        for (size_t i = 0; i < ragdoll->_bones.size(); ++i) {
            Quaternion want = Quaternion::Lerp(ragdoll->_ragdollBoneTransforms[i].Rotation, target[i].Rotation, t);
            // A rotation and its negative are the same turn, hence the absolute value. A product
            // above 0.9999 means less than about 1.6 degrees of difference.
            EXPECT_GT(std::fabs(Quaternion::Dot(ragdoll->_bones[i]->localRotation(), want)), 0.9999f) << i;
        }
        ASSERT_NE(frames_while(S::ResettingBones), -1);
        // The animator's first frame of the stand-up is the blend's last pose: no jump.
        for (size_t i = 0; i < ragdoll->_bones.size(); ++i) {
            // Here the bones come from the animator and no longer from the blend, so the limits
            // are a little wider: 0.999 allows about 5 degrees.
            Transform* b = ragdoll->_bones[i].get();
            EXPECT_GT(std::fabs(Quaternion::Dot(b->localRotation(), target[i].Rotation)), 0.999f) << i;
            EXPECT_LT((b->localPosition() - target[i].Position).magnitude(), 0.01f) << i;
        }
        // The clip must have only just begun. Started further in, it would jump ahead of the pose
        // the blend ended on.
        EXPECT_LT(animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f);
        // Lets the player get up completely, so the second pass starts from Idle like the first.
        ASSERT_NE(frames_while(S::StandingUp), -1);
    }
}

TEST_F(RagDollTest, TheFirstHardLandingHurtsOnlyWhenArmed) {
    struct Case {
        bool gotUpBefore;     // a full get-up arms the next ragdoll
        bool armedByVehicle;  // a throw from a vehicle arms it too
        float healthAfter;
    };
    // The landing costs 20 when armed, by either way, and nothing on a first, unarmed fall.
    const Case cases[] = {{false, false, 100}, {false, true, 80}, {true, false, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gotUpBefore << c.armedByVehicle);
        SetUp();
        if (c.gotUpBefore) {
            ragdoll->TriggerRagdoll_NoForce();
            get_up_fully();
            // Put back to full so that the expected value measures only the second fall.
            health->currentHealth = 100;
        }
        if (c.armedByVehicle) ragdoll->canRagdollHurt = true;
        // Cleared before the throw, so a shake left over from earlier cannot pass for the landing.
        shake->startShake = false;
        ragdoll->TriggerRagdoll_NoForce();
        bool shook = false;
        // 90 frames are 1.5 seconds, long enough to hit the ground and still short of the shortest
        // wake time of 2.
        for (int i = 0; i < 90; ++i) {
            frames(1);
            // Remembered across frames, because the flag may be cleared again before the loop
            // ends.
            shook = shook || shake->startShake;
        }
        ASSERT_EQ(ragdoll->_currentState, S::Ragdoll);
        EXPECT_EQ(health->currentHealth, c.healthAfter);
        EXPECT_EQ(shook, c.healthAfter < 100);
        // False in all three cases: an armed landing uses the flag up, so only the first impact
        // counts.
        EXPECT_FALSE(ragdoll->canRagdollHurt);
        // Lying on, and a second throw within the same ragdoll, cost nothing more.
        ragdoll->TriggerRagdoll({0, 300, 0}, hips()->position());
        frames(90);
        EXPECT_EQ(health->currentHealth, c.healthAfter);
        TearDown();
    }
    // Leaves a scene standing for the TearDown that the test framework calls at the end.
    SetUp();
}

TEST_F(RagDollTest, ATriggerWhileGettingUpThrowsThePlayerBackAtOnce) {
    for (S during : {S::ResettingBones, S::StandingUp}) {
        SCOPED_TRACE(int(during));
        ragdoll->TriggerRagdoll_NoForce();
        while (ragdoll->_currentState != during) frames(1);
        // A few frames into the state, so that its own timer or clip is running when the trigger
        // interrupts it.
        frames(3);
        ragdoll->TriggerRagdoll_NoForce();
        EXPECT_EQ(ragdoll->_currentState, S::Ragdoll);
        EXPECT_GE(ragdoll->_timeToWakeUp, 2.0f);
        EXPECT_TRUE(physics_on());
        EXPECT_TRUE(tpc->ragDollActive);
        // One frame later the state must still be Ragdoll: a timer left over from the interrupted
        // get-up must not end the new fall early.
        frames(1);
        EXPECT_EQ(ragdoll->_currentState, S::Ragdoll);
        get_up_fully();
        EXPECT_TRUE(player_has_control());
    }
}

TEST_F(RagDollTest, EnablingAloneLeavesTheStateAndNeverGetsUp) {
    // Switches the bodies on and does nothing else. The state stays Idle, where no wake timer
    // runs, so even ten seconds, twice the longest wake time, do not bring the player up.
    ragdoll->EnableRagdoll();
    EXPECT_TRUE(physics_on());
    frames(600);
    EXPECT_EQ(ragdoll->_currentState, S::Idle);
    EXPECT_TRUE(physics_on());
    EXPECT_LT(hips()->position().y, 0.45f);
}

TEST_F(RagDollTest, TheBodyFallsAndLiesOnTheGroundWithinItsJointLimits) {
    ragdoll->TriggerRagdoll_NoForce();
    // 110 frames are about 1.8 seconds, so the body has come to rest but cannot have woken yet.
    frames(110);
    EXPECT_LT(hips()->position().y, 0.4f);
    for (auto& b : ragdoll->_ragdollRigidbodies) {
        Vector3 p = b->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GT(p.y, -0.05f) << b->gameObject()->name;
        // No body part may be further from the hips than a person is long; a joint that came apart
        // would show up here.
        EXPECT_LT((p - hips()->position()).magnitude(), 1.2f) << b->gameObject()->name;
    }
    // The hinges' stops give a little under the weight of the body lying on them, never all the way round.
    for (HingeJoint* j : player->GetComponentsInChildren<HingeJoint>()) {
        EXPECT_GE(j->angle(), j->limits.min - 40) << j->gameObject()->name;
        EXPECT_LE(j->angle(), j->limits.max + 40) << j->gameObject()->name;
    }
}

TEST_F(RagDollTest, AnImpulseGoesToTheBodyNearestTheHitPoint) {
    struct Case {
        HumanBodyBones near;
        Vector3 offset;   // from that bone's origin: bodies are told apart by their origins
    };
    const Case cases[] = {{HumanBodyBones::Head, {0, 0.05f, 0}},
                          {HumanBodyBones::LeftLowerArm, {0.02f, -0.04f, 0}},
                          {HumanBodyBones::RightLowerLeg, {0, -0.05f, 0.03f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.near));
        SetUp();
        Transform* bone = animator()->GetBoneTransform(c.near);
        // The offset is given in the bone's own space and turned into a world point, so it stays
        // close to that bone whatever the standing pose is.
        Vector3 at = bone->TransformPoint(c.offset);
        ragdoll->TriggerRagdoll({0, 0, 40}, at);
        EXPECT_EQ(ragdoll->_currentState, S::Ragdoll);
        Rigidbody* struck = bone->gameObject()->GetComponent<Rigidbody>();
        // Read without running a frame: the impulse changes the velocity at once, before gravity
        // or the joints pass any of it on.
        EXPECT_GT(struck->velocity().z, 1.0f);
        for (auto& b : ragdoll->_ragdollRigidbodies) {
            if (b.get() != struck) {
                // The rest may move a little, but less than the struck body; an equal push to all
                // of them would fail here.
                EXPECT_LT(b->velocity().z, struck->velocity().z) << b->gameObject()->name;
            }
        }
        TearDown();
    }
    SetUp();
}

TEST_F(RagDollTest, KeyTThrowsThePlayerInAnyState) {
    for (S from : {S::Idle, S::Ragdoll, S::ResettingBones}) {
        SCOPED_TRACE(int(from));
        if (from != S::Idle) {
            ragdoll->TriggerRagdoll_NoForce();
            while (ragdoll->_currentState != from) frames(1);
        }
        // Set low on purpose. Only a new draw, at least 2, can lift it above the limit checked
        // below.
        ragdoll->_timeToWakeUp = 0.5f;
        Input::PostKey("T", true);
        frames(1);
        Input::PostKey("T", false);
        EXPECT_EQ(ragdoll->_currentState, S::Ragdoll);
        // The frame that handled the key may already have taken its own share, about 0.017, off a
        // draw of 2.
        EXPECT_GT(ragdoll->_timeToWakeUp, 1.9f);
        get_up_fully();
    }
}

TEST_F(RagDollTest, TheCameraRayPassesThroughWhatItShowsAtThatPoint) {
    Camera* cam = GameObject::Find("Main Camera")->GetComponent<Camera>();
    // Points left and right, high and low, near and far, so a wrong field of view, aspect ratio or
    // flipped axis shows in at least one.
    for (Vector3 p : {Vector3{0, 1, 0}, Vector3{3, 0.5f, 4}, Vector3{-2, 2.5f, 1}, Vector3{0.5f, -0.2f, 10}}) {
        SCOPED_TRACE(p);
        Vector3 s = cam->WorldToScreenPoint(p);
        Vector3 dir = RagDoll_Shoot::ScreenRayDirection(*cam, {s.x, s.y});
        Vector3 to = p - cam->transform()->position();
        // What is left of the way to the point after taking out its part along the ray is its
        // distance from the ray. The limit grows with the distance from the camera.
        EXPECT_LT((to - dir * Vector3::Dot(to, dir)).magnitude(), 1e-3f * to.magnitude());
        // The point has to lie in front of the camera; the distance alone would also accept a ray
        // that points backwards.
        EXPECT_GT(Vector3::Dot(to, dir), 0);
    }
}

TEST_F(RagDollTest, TheMouseToolThrowsTheCharacterUnderTheCursorHarderTheLongerItIsHeld) {
    struct Case {
        int heldFrames;
        bool onPlayer;
        bool onControls;   // the press lands on an on-screen control over the player
    };
    // Kept across the cases, so their order matters: the short hold sets the speed that the hold
    // of 60 frames must beat. It starts below zero so that the first throw passes with any speed.
    float lastSpeed = -1;
    for (Case c : {Case{6, false, false}, Case{6, true, true}, Case{6, true, false}, Case{60, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.heldFrames << (c.onControls ? " on the controls" : ""));
        SetUp();
        if (c.onControls) {
            GameObject* hud = content::make_canvas("HUD", 10);
            // Covers the whole screen and is fully transparent: the press must be caught by the
            // control even though nothing of it can be seen.
            content::stretch(content::make_image("Pad", hud->transform(), Color{0, 0, 0, 0})->gameObject());
        }
        auto* tool = GameObject::Find("Main Camera")->GetComponent<RagDoll_Shoot>();
        ASSERT_TRUE(tool && tool->_camera);
        Vector3 target = c.onPlayer ? hips()->position() + Vector3{0, 0.2f, 0} : Vector3{6, 3, 20};
        // The cursor is placed by projecting the target through the same camera that the tool
        // uses, so the ray goes back to that point.
        Vector3 s = tool->_camera->WorldToScreenPoint(target);
        Input::PostMouse({s.x, s.y});
        Input::PostKey("Mouse0", true);
        frames(c.heldFrames);
        Input::PostKey("Mouse0", false);
        // The release needs a frame of its own to be noticed before the state is read.
        frames(1);
        EXPECT_EQ(ragdoll->_currentState, c.onPlayer && !c.onControls ? S::Ragdoll : S::Idle);
        if (c.onPlayer && !c.onControls) {
            float speed = 0;
            // The fastest body stands for the strength of the throw, so the test need not know
            // which one was struck.
            for (auto& b : ragdoll->_ragdollRigidbodies) speed = std::max(speed, b->velocity().magnitude());
            EXPECT_GT(speed, lastSpeed);
            lastSpeed = speed;
        }
        TearDown();
    }
    SetUp();
}

} // namespace
