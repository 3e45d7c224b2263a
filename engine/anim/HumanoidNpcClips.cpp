// The pedestrians' clips: walks with a sway of their own (a woman's narrower step and livelier hips), a run, a
// limp, hit reactions and the poses of standing about and sitting. Signs as in the other humanoid clips: legs
// and arms swing forward with negative x, knees bend with positive x, elbows with negative x.
#include <array>
#include <cmath>

#include "engine/anim/HumanoidClips.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

using B = HumanBodyBones;
constexpr float kTau = 2 * Mathf::PI;

constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 5;
constexpr float kLimpSpeed = 1;

struct Stride {
    float swing, knee, arm, elbow, lean, bob;
    float sway;    // degrees the hips roll each way
    float limp;    // 0 to 1: how much the right leg is spared
};

// A stride with its fixed turns worked out once.
struct StrideTurns {
    Stride g;
    Quaternion elbow, lean;
    explicit StrideTurns(const Stride& s)
        : g(s), elbow(Quaternion::Euler(-s.elbow, 0, 0)), lean(Quaternion::Euler(s.lean, 0, s.limp * 8)) {}
};

void stride(const StrideTurns& t, float p, HumanPose& pose) {
    const Stride& g = t.g;
    float s = std::sin(kTau * p);
    float c = std::cos(kTau * p);
    float spare = 1 - 0.6f * g.limp;
    pose.turn(B::LeftUpperLeg, -g.swing * s);
    pose.turn(B::RightUpperLeg, g.swing * s * spare);
    pose.turn(B::LeftLowerLeg, g.knee * std::fmax(0.0f, c));
    pose.turn(B::RightLowerLeg, g.knee * spare * std::fmax(0.0f, -c));
    pose.turn(B::LeftUpperArm, g.arm * s, 0, -5);
    pose.turn(B::RightUpperArm, -g.arm * s, 0, 5);
    pose.turn(B::LeftLowerArm, t.elbow);
    pose.turn(B::RightLowerArm, t.elbow);
    pose.turn(B::Spine, t.lean);
    pose.turn(B::Hips, 0, 4 * s, g.sway * s);
    // A limp drops the body on the spared leg's step.
    float drop = g.limp * 0.04f * std::fmax(0.0f, -s);
    pose.hipsOffset = {0, -g.bob * std::fabs(s) - drop, 0};
}

AnimationClipPtr make(const char* name, float length, bool loop, Vector3 velocity,
                      std::function<void(float, HumanPose&)> pose) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->rootVelocity = velocity;
    c->pose = std::move(pose);
    return c;
}

AnimationClipPtr make_stride(const char* name, float length, float speed, Stride g) {
    return make(name, length, true, {0, 0, speed}, [t = StrideTurns(g)](float p, HumanPose& pose) { stride(t, p, pose); });
}

// Rises to `peak` of a reaction early and settles back by its end.
float jolt(float p) { return p < 0.2f ? p / 0.2f : 1 - (p - 0.2f) / 0.8f * (p - 0.2f) / 0.8f; }

struct Reaction {
    float spine, spineSide, neck;   // degrees at the peak
    float arms;                     // arms thrown forward (negative) or back
    float knees;                    // knees giving way
    float drop;                     // metres the hips sink
    Vector3 push;                   // root motion while it plays
};

constexpr Reaction kReactions[HumanoidClips::kNpcHurtCount] = {
    {-20, 0, -25, -35, 15, 0.05f, {0, 0, -0.6f}},      // 0: struck in the face, thrown back
    {30, 0, 20, 30, 20, 0.08f, {0, 0, 0.7f}},          // 1: from behind, lurching forward
    {0, -25, 0, -15, 10, 0.04f, {0.5f, 0, 0}},         // 2: from the left, knocked to the right
    {0, 25, 0, -15, 10, 0.04f, {-0.5f, 0, 0}},         // 3: from the right or a jab
    {45, 0, 30, -50, 80, 0.45f, {0, 0, -0.3f}},        // 4: doubled up, down on the knees
};

void react(const Reaction& r, float p, HumanPose& pose) {
    float k = jolt(p);
    pose.turn(B::Spine, r.spine * k, 0, r.spineSide * k);
    pose.turn(B::Neck, r.neck * k);
    pose.turn(B::LeftUpperArm, r.arms * k, 0, -20 * k);
    pose.turn(B::RightUpperArm, r.arms * k, 0, 20 * k);
    pose.turn(B::LeftLowerArm, -40 * k);
    pose.turn(B::RightLowerArm, -40 * k);
    pose.turn(B::LeftUpperLeg, -r.knees * 0.6f * k);
    pose.turn(B::RightUpperLeg, -r.knees * 0.6f * k);
    pose.turn(B::LeftLowerLeg, r.knees * k);
    pose.turn(B::RightLowerLeg, r.knees * k);
    pose.hipsOffset = {0, -r.drop * k, 0};
}

void breathe(float p, HumanPose& pose) {
    float b = std::sin(kTau * p);
    pose.turn(B::Chest, 1.5f * b);
    pose.hipsOffset = {0, -0.005f * (1 + b), 0};
}

void waiting(float p, HumanPose& pose) {
    breathe(p, pose);
    // Arms folded, weight on one leg, glancing down the road now and then.
    pose.turn(B::LeftUpperArm, -35, 0, -15);
    pose.turn(B::RightUpperArm, -35, 0, 15);
    pose.turn(B::LeftLowerArm, -100, 30);
    pose.turn(B::RightLowerArm, -100, -30);
    pose.turn(B::Hips, 0, 0, 3);
    pose.turn(B::RightLowerLeg, 8);
    pose.turn(B::Head, 0, 35 * std::sin(kTau * p) * std::sin(kTau * p), 0);
}

void phone(float p, HumanPose& pose) {
    breathe(p, pose);
    pose.turn(B::RightUpperArm, -40, 0, 10);
    pose.turn(B::RightLowerArm, -95);
    pose.turn(B::LeftUpperArm, 0, 0, -6);
    pose.turn(B::Neck, 20 + 3 * std::sin(kTau * 2 * p));
}

void looking_round(float p, HumanPose& pose) {
    breathe(p, pose);
    pose.turn(B::LeftUpperArm, 0, 0, -6);
    pose.turn(B::RightUpperArm, 0, 0, 6);
    pose.turn(B::Chest, 0, 15 * std::sin(kTau * p));
    pose.turn(B::Head, 0, 40 * std::sin(kTau * p));
}

void stretching(float p, HumanPose& pose) {
    float up = 0.5f - 0.5f * std::cos(kTau * p);
    pose.turn(B::LeftUpperArm, -170 * up, 0, -10);
    pose.turn(B::RightUpperArm, -170 * up, 0, 10);
    pose.turn(B::Spine, -10 * up);
    pose.turn(B::Neck, -15 * up);
}

void seated(float p, HumanPose& pose) {
    static const Quaternion thigh = Quaternion::Euler(-85, 0, 0), shin = Quaternion::Euler(85, 0, 0),
                            leftArm = Quaternion::Euler(-25, 0, -8), rightArm = Quaternion::Euler(-25, 0, 8),
                            forearm = Quaternion::Euler(-55, 0, 0);
    breathe(p, pose);
    pose.turn(B::LeftUpperLeg, thigh);
    pose.turn(B::RightUpperLeg, thigh);
    pose.turn(B::LeftLowerLeg, shin);
    pose.turn(B::RightLowerLeg, shin);
    pose.turn(B::LeftUpperArm, leftArm);
    pose.turn(B::RightUpperArm, rightArm);
    pose.turn(B::LeftLowerArm, forearm);
    pose.turn(B::RightLowerArm, forearm);
    pose.hipsOffset = {0, -0.45f, 0.1f};
}

} // namespace

AnimationClipPtr HumanoidClips::NpcWalk(bool female) {
    static AnimationClipPtr man = make_stride("NPC_Walk_Male", 1.1f, kWalkSpeed, {24, 35, 18, 10, 3, 0.02f, 2, 0});
    static AnimationClipPtr woman = make_stride("NPC_Walk_Female", 1.0f, kWalkSpeed, {20, 32, 12, 20, 1, 0.015f, 7, 0});
    return female ? woman : man;
}

AnimationClipPtr HumanoidClips::NpcRun() {
    static AnimationClipPtr c = make_stride("NPC_Run", 0.7f, kRunSpeed, {40, 85, 38, 75, 12, 0.05f, 2, 0});
    return c;
}

AnimationClipPtr HumanoidClips::NpcInjuredWalk() {
    static AnimationClipPtr c = make("NPC_Walk_Injured", 1.4f, true, {0, 0, kLimpSpeed},
                                     [t = StrideTurns({18, 25, 4, 10, 10, 0.02f, 3, 1})](float p, HumanPose& pose) {
        // The left hand presses the wound in the side.
        static const Quaternion arm = Quaternion::Euler(-20, 0, -25), forearm = Quaternion::Euler(-110, 40, 0);
        stride(t, p, pose);
        pose.turn(B::LeftUpperArm, arm);
        pose.turn(B::LeftLowerArm, forearm);
    });
    return c;
}

AnimationClipPtr HumanoidClips::NpcHurt(int id) {
    static const auto clips = [] {
        static const char* kNames[kNpcHurtCount] = {"NPC_Hurt_0", "NPC_Hurt_1", "NPC_Hurt_2", "NPC_Hurt_3",
                                                    "NPC_Hurt_4"};
        std::array<AnimationClipPtr, kNpcHurtCount> out;
        for (int i = 0; i < kNpcHurtCount; ++i) {
            const Reaction r = kReactions[i];
            out[size_t(i)] = make(kNames[i], i == 4 ? 1.6f : 0.8f, false, r.push,
                                  [r](float p, HumanPose& pose) { react(r, p, pose); });
        }
        return out;
    }();
    return clips[size_t(id >= 0 && id < kNpcHurtCount ? id : 0)];
}

AnimationClipPtr HumanoidClips::NpcAction(int id) {
    static AnimationClipPtr wait = make("NPC_Waiting", 4, true, {}, waiting);
    static AnimationClipPtr call = make("NPC_Phone", 3, true, {}, phone);
    static AnimationClipPtr look = make("NPC_LookingRound", 5, true, {}, looking_round);
    static AnimationClipPtr stretch = make("NPC_Stretching", 3.5f, true, {}, stretching);
    static AnimationClipPtr sit = make("NPC_Seated", 3, true, {}, seated);
    switch (id) {
    case 1: return call;
    case 2: return look;
    case 3: return stretch;
    case kNpcSeatedAction: return sit;
    default: return wait;
    }
}

} // namespace engine
