// The animator: parameters and transitions, exit times, events, state behaviours, Play and Rebind, layers,
// root motion, IK and bone look-up on the shared humanoid skeleton.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using namespace engine;
using PT = AnimatorControllerParameterType;
using CM = AnimatorConditionMode;

// 50 steps make one second, so the 0.5 s walk cycle takes 25 steps.
constexpr float kDt = 0.02f;

// The pose is left unset, so these clips move no bones. Tests built on them see only timing,
// events and root velocity.
AnimationClipPtr clip(const char* name, float length, bool loop, std::vector<AnimationEvent> events = {},
                      Vector3 rootVelocity = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->events = std::move(events);
    c->rootVelocity = rootVelocity;
    return c;
}

// Hears clip events by name and the root-motion and IK callbacks.
class Receiver : public Component {
public:
    std::vector<std::string> heard;
    int moves = 0;
    Vector3 ikTarget{};
    float ikWeight = 0;
    void Step() { heard.push_back("Step"); }
    void OnAnimatorMove() override { ++moves; }
    // Passes on the current fields at each call, so a test sets ikTarget and ikWeight first and
    // then steps the animator.
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, ikTarget);
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, ikWeight);
    }
    // Clip events carry only a name, and this registration is what lets "Step" reach the method.
    void reflect(Reflect& r) override { r.method("Step", &Receiver::Step); }
};

// Writes what it hears as "Enter:Walk@0.00".
class Recorder : public StateMachineBehaviour {
public:
    // One list shared by all recorders, whichever state or animator owns them, so it keeps the
    // order between states. SetUp clears it because it outlives a test. The updates and last
    // fields belong to each instance.
    static std::vector<std::string>& log() {
        static std::vector<std::string> l;
        return l;
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { add("Enter", s); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { ++updates; last = s.normalizedTime; }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { add("Exit", s); }
    int updates = 0;
    float last = -1;

private:
    // The state info is asked about known names instead of giving its own, so a state missing from
    // this list logs nothing. An entry holds just the event and the name, such as "Enter:Walk".
    static void add(const char* what, const AnimatorStateInfo& s) {
        const char* names[] = {"Idle", "Walk", "Jump", "Hit"};
        for (const char* n : names)
            if (s.IsName(n)) log().push_back(std::string(what) + ":" + n);
    }
};

// Builds a small controller: Idle and Walk switch on Speed, Jump can start from any state by its
// trigger, and Hit has no transition of its own. Tests may still change the controller before
// make() binds it. The object pointers belong to the current world, so make() must run again after
// World::reset.
struct AnimatorTest : ::testing::Test {
    std::shared_ptr<AnimatorController> ctl = std::make_shared<AnimatorController>();
    GameObject* go = nullptr;
    Animator* anim = nullptr;
    Receiver* rx = nullptr;

    void SetUp() override {
        World::reset();
        Recorder::log().clear();
        ctl->AddParameter("Speed", PT::Float);
        // Starts as true, so a jump can end without the test touching it, and Rebind returns to
        // this value.
        ctl->AddParameter("Grounded", PT::Bool, 1);
        ctl->AddParameter("Jump", PT::Trigger);
        ctl->AddParameter("Mode", PT::Int);
        auto& base = ctl->AddLayer("Base Layer");
        auto& idle = base.AddState("Idle", clip("idle", 1, true));
        // The event time is a fraction of the clip, so 0.5 means 0.25 s into this 0.5 s cycle. The
        // root velocity is 2 units per second along the character's forward axis.
        auto& walk = base.AddState("Walk", clip("walk", 0.5f, true, {{0.5f, "Step", nullptr}}, {0, 0, 2}));
        auto& jump = base.AddState("Jump", clip("jump", 0.4f, false));
        base.AddState("Hit", clip("hit", 1, false));
        // A duration of 0 means no cross-fade, so the new state is current after a single step.
        // Both Speed tests are strict, so at exactly 0.1 neither Idle nor Walk is left.
        idle.AddTransition("Walk").When("Speed", CM::Greater, 0.1f).Duration(0);
        walk.AddTransition("Idle").When("Speed", CM::Less, 0.1f).Duration(0);
        base.AddAnyStateTransition("Jump").When("Jump", CM::If).Duration(0);
        // Needs both the end of the clip and Grounded, so a character still in the air stays in
        // Jump.
        jump.AddTransition("Idle").ExitTime(1).When("Grounded", CM::If).Duration(0);
        // Hit is left out, so entering it adds nothing to the log.
        for (auto* s : {&idle, &walk, &jump}) s->AddStateMachineBehaviour<Recorder>();
    }
    void TearDown() override { World::reset(); }

    // The order matters: the bones have to exist before the animator looks for them, and the
    // controller has to be set before Rebind binds it.
    void make(bool human = false) {
        go = GameObject::Create("Character");
        if (human) HumanoidSkeleton::Build(go->transform());
        rx = go->AddComponent<Receiver>();
        anim = go->AddComponent<Animator>();
        anim->runtimeAnimatorController = ctl;
        anim->Rebind();
    }
    // Updates the animator directly and not through World frames, so a test controls the exact
    // time passed.
    void steps(int n) {
        for (int i = 0; i < n; ++i) anim->Update(kDt);
    }
    std::string state() const { return std::string(anim->currentStateName(0)); }
};

TEST_F(AnimatorTest, TransitionsFollowFloatBoolAndTriggerParameters) {
    make();
    steps(1);
    EXPECT_EQ(state(), "Idle");
    anim->SetFloat("Speed", 1);
    steps(1);
    EXPECT_EQ(state(), "Walk");
    // The trigger fires the any-state transition once and is used up by it.
    anim->SetTrigger(Animator::StringToHash("Jump"));
    steps(1);
    EXPECT_EQ(state(), "Jump");
    EXPECT_FALSE(anim->GetBool("Jump"));
    // Out of the jump only at its end and only on the ground.
    anim->SetBool("Grounded", false);
    // 25 steps are 0.5 s of a 0.4 s clip, a normalized time of 1.25. The time of a clip that does
    // not loop goes on past 1 while the state waits for the ground.
    steps(25);
    EXPECT_EQ(state(), "Jump");
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    anim->SetBool("Grounded", true);
    // Speed is cleared in the same step, so that Idle has no reason to go on to Walk.
    anim->SetFloat("Speed", 0);
    steps(1);
    EXPECT_EQ(state(), "Idle");
}

// Greater and Less are strict: a value equal to the threshold of 2 fails both.
TEST_F(AnimatorTest, ConditionModesCompareAsTold) {
    struct Case {
        CM mode;
        float threshold, value;
        bool holds;
    };
    const Case cases[] = {{CM::Greater, 2, 3, true}, {CM::Greater, 2, 2, false}, {CM::Less, 2, 1, true},
                          {CM::Less, 2, 2, false},   {CM::Equals, 2, 2, true},   {CM::Equals, 2, 3, false},
                          {CM::NotEqual, 2, 3, true}, {CM::NotEqual, 2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        World::reset();
        // Replaces the controller from SetUp with one that has a single transition, so the
        // condition under test alone decides whether Hit is reached.
        ctl = std::make_shared<AnimatorController>();
        ctl->AddParameter("Mode", PT::Int);
        auto& l = ctl->AddLayer("Base Layer");
        l.AddState("Idle", clip("a", 1, true)).AddTransition("Hit").When("Mode", c.mode, c.threshold).Duration(0);
        l.AddState("Hit", clip("b", 1, true));
        make();
        anim->SetInteger("Mode", int(c.value));
        steps(1);
        EXPECT_EQ(state() == "Hit", c.holds);
    }
}

TEST_F(AnimatorTest, EventsCallTheirOperationWhenTheTimeCrossesThem) {
    make();
    anim->SetFloat("Speed", 1);
    steps(1);   // into Walk at time 0
    // Walk is 0.5 s long with its event at half: once per 0.5 s, never skipped by a step that jumps over it.
    steps(50);   // 1 s: two cycles
    // The event falls at 0.5 and 1.5 cycles, both inside the two cycles played.
    EXPECT_EQ(rx->heard.size(), 2u);
    // 0.37 s is 0.74 of a cycle, so the time goes from 2.0 to 2.74 and passes the event without
    // landing on it.
    anim->Update(0.37f);   // from 2.0 across 2.5 in one step
    EXPECT_EQ(rx->heard.size(), 3u);
    // No time passes, so an event already crossed must not be heard again.
    anim->Update(0);
    EXPECT_EQ(rx->heard.size(), 3u);
}

TEST_F(AnimatorTest, BehavioursHearEnterUpdateAndExitWithTheStateTime) {
    make();
    steps(3);
    anim->SetFloat("Speed", 1);
    steps(5);
    anim->SetFloat("Speed", 0);
    steps(1);
    // The old state's exit comes before the new state's enter at each change.
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"Enter:Idle", "Exit:Idle", "Enter:Walk", "Exit:Walk", "Enter:Idle"}));
    auto* r = anim->GetBehaviour<Recorder>();   // the Idle state's own instance
    ASSERT_NE(r, nullptr);
    EXPECT_GT(r->updates, 3);
    // A second animator on the same controller holds its own behaviours.
    GameObject* other = GameObject::Create("Other");
    auto* a2 = other->AddComponent<Animator>();
    a2->runtimeAnimatorController = ctl;
    a2->Rebind();
    // Sharing one instance would mix the counts of two characters that use the same controller.
    EXPECT_NE(a2->GetBehaviour<Recorder>(), r);
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndRebindGoesBackToTheDefaults) {
    make();
    anim->SetFloat("Speed", 3);
    // Takes effect without an Update, so the state info read on the next line already describes
    // Hit.
    anim->Play("Hit", 0, 0.25f);
    auto info = anim->GetCurrentAnimatorStateInfo(0);
    // The state answers to its short name and to the name with its layer in front.
    EXPECT_TRUE(info.IsName("Hit"));
    EXPECT_TRUE(info.IsName("Base Layer.Hit"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(info.length, 1);
    steps(5);
    // Five steps are 0.1 s of a 1 s clip, so 0.25 becomes 0.35.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-4f);
    // Playing the state already playing keeps its time unless one is given.
    anim->Play("Hit");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-4f);
    anim->Play("Hit", 0, 0);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    anim->Rebind();
    EXPECT_EQ(state(), "Idle");
    // Rebind restores parameters as well as the state: Speed to 0 and Grounded to its declared
    // true.
    EXPECT_EQ(anim->GetFloat("Speed"), 0);
    EXPECT_TRUE(anim->GetBool("Grounded"));
    // An unknown state is reported and changes nothing.
    size_t from = Log::lines().size();
    anim->Play("Nowhere");
    EXPECT_EQ(state(), "Idle");
    // Searches only the lines written since the count was taken, so an older message cannot
    // satisfy the check.
    EXPECT_TRUE(Log::contains("no state", from));
}

// Each damped call moves the value part of the way, using the step passed to it, without an
// animator update. It must keep rising but not reach 10 in the first 0.2 s. After 100 more calls,
// 2 s or twenty times the damping time, it is within 0.01.
TEST_F(AnimatorTest, DampedFloatsEaseTowardTheirTarget) {
    make();
    float prev = 0;
    for (int i = 0; i < 10; ++i) {
        anim->SetFloat("Speed", 10, 0.1f, kDt);
        float v = anim->GetFloat("Speed");
        EXPECT_GT(v, prev);
        EXPECT_LT(v, 10);
        prev = v;
    }
    for (int i = 0; i < 100; ++i) anim->SetFloat("Speed", 10, 0.1f, kDt);
    EXPECT_NEAR(anim->GetFloat("Speed"), 10, 1e-2f);
}

// The clip moves along its own forward axis, which the 90 degree turn points at +x. One step
// covers 2 * 0.02 = 0.04 and 50 steps cover 2.
TEST_F(AnimatorTest, RootMotionMovesTheCharacterWhenAppliedAndAlwaysReachesTheCallback) {
    make();
    go->transform()->set_eulerAngles({0, 90, 0});   // facing +x
    anim->SetFloat("Speed", 1);
    steps(1);
    steps(50);
    // With applyRootMotion off the character stays put, yet the movement is still worked out and
    // reported in deltaPosition.
    EXPECT_NEAR(go->transform()->position().x, 0, 1e-5f);
    EXPECT_NEAR(anim->deltaPosition().x, 2 * kDt, 1e-4f);
    // One callback per step: the one that entered Walk and the 50 after it.
    EXPECT_EQ(rx->moves, 51);
    anim->applyRootMotion = true;
    steps(50);
    EXPECT_NEAR(go->transform()->position().x, 2.0f, 1e-3f);
    Vector3 routed{};
    // Once set, moveRoot receives the movement in place of the transform. The next 50 steps add 2
    // to routed, and the character stays at x = 2.
    anim->moveRoot = [&](Vector3 d, Quaternion) { routed += d; };
    steps(50);
    EXPECT_NEAR(routed.x, 2.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().x, 2.0f, 1e-3f);
}

TEST_F(AnimatorTest, FindsTheHumanoidBonesAndWritesClipPosesOnThem) {
    make(true);
    ASSERT_TRUE(anim->isHuman());
    Transform* hips = anim->GetBoneTransform(HumanBodyBones::Hips);
    ASSERT_NE(hips, nullptr);
    EXPECT_EQ(hips->gameObject()->name, "Hips");
    EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::RightFoot)->gameObject()->name, "RightFoot");
    // A walk pose swings the legs apart; sampling puts it on any object with the same bone names.
    HumanoidClips::Walk()->SampleAnimation(go, HumanoidClips::Walk()->length * 0.25f);
    Transform* l = anim->GetBoneTransform(HumanBodyBones::LeftFoot);
    Transform* r = anim->GetBoneTransform(HumanBodyBones::RightFoot);
    EXPECT_GT(l->position().z - r->position().z, 0.2f);   // left foot forward at a quarter cycle
    // Sampling wrote straight to the bones. Rebind returns them to the rest pose, where both feet
    // have the same z.
    anim->Rebind();
    EXPECT_NEAR(l->position().z, r->position().z, 1e-4f);
}

// The raise clip turns both upper arms, but the mask lets through only the right one, so the left
// arm shows whether the mask works. The layer is added before make() so that it is there when the
// controller is bound.
TEST_F(AnimatorTest, AnOverrideLayerDrivesOnlyItsBones) {
    auto& upper = ctl->AddLayer("Upper", 1);
    std::array<bool, kHumanBoneCount> arms{};
    arms[size_t(HumanBodyBones::RightUpperArm)] = true;
    upper.mask = arms;
    auto raise = std::make_shared<AnimationClip>();
    raise->name = "raise";
    raise->pose = [](float, HumanPose& p) {
        p.turn(HumanBodyBones::RightUpperArm, 0, 0, 90);
        p.turn(HumanBodyBones::LeftUpperArm, 0, 0, -90);
    };
    upper.AddState("Raise", raise);
    make(true);
    steps(1);
    Transform* ra = anim->GetBoneTransform(HumanBodyBones::RightUpperArm);
    Transform* la = anim->GetBoneTransform(HumanBodyBones::LeftUpperArm);
    // A 90 degree turn gives a dot product of cos 45, about 0.71. A value of 1 would mean no turn.
    EXPECT_LT(Quaternion::Dot(ra->localRotation(), Quaternion::identity()), 0.9f);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(la->localRotation(), Quaternion::identity())), 1.0f, 1e-3f);
    // At weight 0 the upper layer has no effect, and the arm returns to rest on the next step.
    anim->SetLayerWeight(1, 0);
    steps(1);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(ra->localRotation(), Quaternion::identity())), 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, HandIKReachesATargetWithinReachByItsWeight) {
    // Set before the controller is bound, so the base layer asks for the IK callback in which
    // Receiver gives its target.
    ctl->layers[0].iKPass = true;
    make(true);
    Transform* hand = nullptr;
    for (float w : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(w);
        Transform* shoulder = anim->GetBoneTransform(HumanBodyBones::RightUpperArm);
        hand = anim->GetBoneTransform(HumanBodyBones::RightHand);
        // This is about 0.37 from the shoulder, within the 0.53 at which the hand hangs at rest,
        // so the arm can reach it.
        rx->ikTarget = shoulder->position() + Vector3{0.2f, 0.1f, 0.3f};
        rx->ikWeight = w;
        steps(1);
        Vector3 rest = shoulder->position() + Vector3{0, -0.53f, 0};
        // At weight 0.5 this point is (0.1, -0.215, 0.15) from the shoulder. There the hand need
        // only come within 0.12 of it, while weights 1 and 0 must match to 0.001.
        Vector3 expected = Vector3::LerpUnclamped(rest, rx->ikTarget, w);
        EXPECT_LT((hand->position() - expected).magnitude(), w == 0.5f ? 0.12f : 1e-3f);
    }
}

} // namespace

namespace {

// Enabling alone must restore the bones. No step runs before the checks, and the comparison is
// exact.
TEST_F(AnimatorTest, EnabledAgainItPutsEveryBoneBackAtRestFirst) {
    make(true);
    Transform* hips = anim->GetBoneTransform(HumanBodyBones::Hips);
    Transform* knee = anim->GetBoneTransform(HumanBodyBones::LeftLowerLeg);
    const Vector3 hipsRest = hips->localPosition();
    const Quaternion kneeRest = knee->localRotation();
    anim->enabled = false;
    // Thrown about as a ragdoll would.
    hips->set_localPosition(hipsRest + Vector3{1, -0.8f, 2});
    knee->set_localRotation(Quaternion::Euler(70, 20, 0));
    anim->enabled = true;
    EXPECT_EQ(hips->localPosition(), hipsRest);
    EXPECT_EQ(knee->localRotation(), kneeRest);
}

// The clip's root velocity sets how fast a pedestrian moves, so a change there changes the walking
// speed. The action clips stay in place.
TEST(NpcClips, PedestriansMoveByTheirClipsAtTheirOwnSpeeds) {
    struct Case {
        AnimationClipPtr clip;
        float speed;
        bool loop;
    };
    const Case cases[] = {
        {HumanoidClips::NpcWalk(false), 1.5f, true}, {HumanoidClips::NpcWalk(true), 1.5f, true},
        {HumanoidClips::NpcRun(), 5, true},          {HumanoidClips::NpcInjuredWalk(), 1, true},
        {HumanoidClips::NpcAction(0), 0, true},      {HumanoidClips::NpcAction(6), 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.clip->rootVelocity.z, c.speed, 1e-5f) << c.clip->name;
        EXPECT_NEAR(c.clip->rootVelocity.x, 0, 1e-5f) << c.clip->name;
        EXPECT_EQ(c.clip->loop, c.loop) << c.clip->name;
    }
    EXPECT_NE(HumanoidClips::NpcWalk(false), HumanoidClips::NpcWalk(true)) << "a man and a woman walk apart";
    // Each hurt reaction is a pose of its own, played once; an unknown id falls back to the first.
    for (int i = 0; i < HumanoidClips::kNpcHurtCount; ++i) {
        // Must not loop, or the reaction would repeat for as long as its state lasted.
        EXPECT_FALSE(HumanoidClips::NpcHurt(i)->loop);
        // Compares each pair once, at 0.2 s into both clips. One bone that differs is enough.
        for (int j = 0; j < i; ++j) {
            HumanPose a = HumanoidClips::NpcHurt(i)->Sample(0.2f), b = HumanoidClips::NpcHurt(j)->Sample(0.2f);
            bool differ = false;
            for (int k = 0; k < kHumanBoneCount; ++k) differ |= !(a.rotation[size_t(k)] == b.rotation[size_t(k)]);
            EXPECT_TRUE(differ) << i << " vs " << j;
        }
    }
    EXPECT_EQ(HumanoidClips::NpcHurt(9), HumanoidClips::NpcHurt(0));
    // Id 5 has no clip of its own although 6 does, so the ids have gaps and the fallback is not
    // just for numbers past the end.
    EXPECT_EQ(HumanoidClips::NpcAction(5), HumanoidClips::NpcAction(0));
    // Seated sits lower than waiting.
    EXPECT_LT(HumanoidClips::NpcAction(6)->Sample(0).hipsOffset.y, HumanoidClips::NpcAction(0)->Sample(0).hipsOffset.y - 0.3f);
}

} // namespace

namespace {

// Transitions are resolved once when the controller is bound; one edited afterwards must still run as edited.
TEST_F(AnimatorTest, AControllerEditedAfterBindingSwitchesAsEdited) {
    struct Case {
        const char* what;
        std::function<void(AnimatorController&)> edit;
        float speed;
        int mode;
        const char* expected;
    };
    // The first state of the first layer is Idle, and its first transition is the one to Walk.
    // Adding states or transitions in another order in SetUp would break these cases.
    auto idleToWalk = [](AnimatorController& c) -> AnimatorStateTransition& {
        return c.layers[0].states[0].transitions[0];
    };
    const Case cases[] = {
        {"an any-state transition added",
         [](AnimatorController& c) { c.layers[0].AddAnyStateTransition("Hit").When("Mode", CM::Greater, 0).Duration(0); },
         0, 1, "Hit"},
        {"a condition added", [&](AnimatorController& c) { idleToWalk(c).When("Mode", CM::Greater, 5); }, 1, 1, "Idle"},
        {"a transition pointed elsewhere",
         [&](AnimatorController& c) { idleToWalk(c).destinationHash = Animator::StringToHash("Hit"); }, 1, 0, "Hit"},
        {"a condition reading another parameter",
         [&](AnimatorController& c) { idleToWalk(c).conditions[0].parameterHash = Animator::StringToHash("Mode"); },
         1, 0, "Idle"},
        {"a transition added to the current state",
         [](AnimatorController& c) { c.layers[0].states[0].AddTransition("Jump").When("Mode", CM::Equals, 3).Duration(0); },
         0, 3, "Jump"},
    };
    // In the cases that expect Idle, Speed is 1 and would start Walk without the edit: the added
    // condition needs Mode above 5, and the redirected one compares Mode 0 with 0.1. The other
    // cases reach a state that the unedited controller would not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::reset();
        // The edits change the controller itself, so each case needs a new one. Calling SetUp then
        // fills it with the usual states and clears the recorder log.
        ctl = std::make_shared<AnimatorController>();
        SetUp();
        make();
        // Runs before the edit, so the transitions are already bound when they change.
        steps(2);
        c.edit(*ctl);
        anim->SetFloat("Speed", c.speed);
        anim->SetInteger("Mode", c.mode);
        steps(1);
        EXPECT_EQ(state(), c.expected);
    }
}

} // namespace
