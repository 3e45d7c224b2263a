// The armed NPCs' clips: fist and weapon strikes with a wind-up, the blow and the recovery, and the gun held,
// aimed and fired. Signs as in the other humanoid clips: arms swing forward with negative x, elbows bend with
// negative x, knees with positive x; a right arm reaches across the body with negative y.
#include <array>
#include <cmath>

#include "engine/anim/HumanoidClips.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

using B = HumanBodyBones;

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

// 0 to 1 over the wind-up, 1 through the blow, back to 0 by the end.
float wind(float p) {
    if (p < HumanoidClips::kNpcStrikeFrom) return p / HumanoidClips::kNpcStrikeFrom;
    return 1;
}
float blow(float p) {
    const float a = HumanoidClips::kNpcStrikeFrom, b = HumanoidClips::kNpcStrikeTo;
    if (p < a) return 0;
    if (p < (a + b) / 2) return (p - a) / ((b - a) / 2);
    if (p < b) return 1;
    return std::fmax(0.0f, 1 - (p - b) / (1 - b));
}

// A fighter's guard: fists up before the face, knees soft.
void guard(float k, HumanPose& pose) {
    pose.turn(B::LeftUpperArm, -50 * k, 15 * k, -10 * k);
    pose.turn(B::RightUpperArm, -50 * k, -15 * k, 10 * k);
    pose.turn(B::LeftLowerArm, -110 * k);
    pose.turn(B::RightLowerArm, -110 * k);
    pose.turn(B::LeftUpperLeg, -15 * k);
    pose.turn(B::LeftLowerLeg, 15 * k);
    pose.turn(B::RightLowerLeg, 10 * k);
}

struct Strike {
    float upper, upperY, upperZ;   // the striking arm at the blow
    float elbow;                   // its elbow at the blow
    float twist;                   // chest turn into the blow
    bool left;                     // the left arm strikes
};

constexpr Strike kFists[HumanoidClips::kNpcStrikeCount] = {
    {-90, -10, 5, -5, -20, false},   // 0: a straight right
    {-80, 50, -30, -70, 30, true},   // 1: a left hook
    {-140, -10, 5, -80, -15, false}, // 2: an uppercut
};

constexpr Strike kWeapon[HumanoidClips::kNpcStrikeCount] = {
    {-60, -10, 5, -10, -10, false},  // 0: overhead, brought down from high up
    {-80, -60, 20, -10, -45, false}, // 1: sideways across the body
    {-85, 55, -10, -15, 35, false},  // 2: a backhand
};

void fist(const Strike& s, float p, HumanPose& pose) {
    float w = 1 - blow(p) * 0.6f;
    guard(wind(p) * w + (1 - wind(p)), pose);
    float k = blow(p);
    B upper = s.left ? B::LeftUpperArm : B::RightUpperArm;
    B lower = s.left ? B::LeftLowerArm : B::RightLowerArm;
    float zSign = s.left ? -1.f : 1.f;
    pose.turn(upper, Mathf::Lerp(-50, s.upper, k), Mathf::Lerp(15 * -zSign, s.upperY, k), Mathf::Lerp(10 * zSign, s.upperZ, k));
    pose.turn(lower, Mathf::Lerp(-110, s.elbow, k));
    pose.turn(B::Chest, 0, s.twist * k);
    pose.turn(B::Spine, 8 * k);
}

void weapon(const Strike& s, bool overhead, float p, HumanPose& pose) {
    float up = wind(p) * (1 - blow(p));
    float k = blow(p);
    // The wind-up lifts the weapon high and back behind the shoulder.
    float raised = overhead ? -170 : -100;
    pose.turn(B::RightUpperArm, Mathf::Lerp(raised * up, s.upper, k), Mathf::Lerp(-s.upperY * 0.5f * up, s.upperY, k), s.upperZ);
    pose.turn(B::RightLowerArm, Mathf::Lerp(-70 * up, s.elbow, k));
    pose.turn(B::LeftUpperArm, -30, 10, -10);
    pose.turn(B::LeftLowerArm, -60);
    pose.turn(B::Chest, 0, Mathf::Lerp(-s.twist * 0.5f * up, s.twist, k));
    pose.turn(B::Spine, 12 * k);
    pose.turn(B::LeftUpperLeg, -20 * (up + k) * 0.5f);
    pose.turn(B::LeftLowerLeg, 20 * (up + k) * 0.5f);
}

// The gun at the eye: the right arm straight toward the target, the left hand cupping the grip.
void aim(float recoil, HumanPose& pose) {
    pose.turn(B::RightUpperArm, -85 - 12 * recoil, -20, 5);
    pose.turn(B::RightLowerArm, -5 - 15 * recoil);
    pose.turn(B::RightHand, -8 * recoil);
    pose.turn(B::LeftUpperArm, -70 - 8 * recoil, 40, -10);
    pose.turn(B::LeftLowerArm, -55);
    pose.turn(B::Chest, -3 * recoil, 8);
    pose.turn(B::Neck, 4 * recoil);
    pose.turn(B::LeftUpperLeg, -12);
    pose.turn(B::LeftLowerLeg, 10);
}

// The aim without recoil from the rest pose, worked out once (clips start from rest).
const HumanPose& steady_aim() {
    static const HumanPose pose = [] {
        HumanPose p;
        aim(0, p);
        return p;
    }();
    return pose;
}

} // namespace

AnimationClipPtr HumanoidClips::NpcFistStrike(int id) {
    static const auto clips = [] {
        static const char* kNames[kNpcStrikeCount] = {"NPC_Punch_0", "NPC_Punch_1", "NPC_Punch_2"};
        std::array<AnimationClipPtr, kNpcStrikeCount> out;
        for (int i = 0; i < kNpcStrikeCount; ++i) {
            const Strike s = kFists[i];
            out[size_t(i)] = make(kNames[i], 0.9f, false, {0, 0, 0.4f}, [s](float p, HumanPose& pose) { fist(s, p, pose); });
        }
        return out;
    }();
    return clips[size_t(id >= 0 && id < kNpcStrikeCount ? id : 0)];
}

AnimationClipPtr HumanoidClips::NpcWeaponStrike(int id) {
    static const auto clips = [] {
        static const char* kNames[kNpcStrikeCount] = {"NPC_Club_0", "NPC_Club_1", "NPC_Club_2"};
        std::array<AnimationClipPtr, kNpcStrikeCount> out;
        for (int i = 0; i < kNpcStrikeCount; ++i) {
            const Strike s = kWeapon[i];
            bool overhead = i == 0;
            out[size_t(i)] = make(kNames[i], 1.1f, false, {0, 0, 0.3f},
                                  [s, overhead](float p, HumanPose& pose) { weapon(s, overhead, p, pose); });
        }
        return out;
    }();
    return clips[size_t(id >= 0 && id < kNpcStrikeCount ? id : 0)];
}

AnimationClipPtr HumanoidClips::NpcGunHold() {
    static AnimationClipPtr c = make("NPC_Gun_Hold", 3, true, {}, [](float p, HumanPose& pose) {
        static const Quaternion rightArm = Quaternion::Euler(-25, -10, 8), rightForearm = Quaternion::Euler(-45, 0, 0),
                                leftArm = Quaternion::Euler(-35, 35, -8), leftForearm = Quaternion::Euler(-70, 0, 0);
        float b = std::sin(2 * Mathf::PI * p);
        pose.turn(B::Chest, 1.5f * b);
        pose.turn(B::RightUpperArm, rightArm);
        pose.turn(B::RightLowerArm, rightForearm);
        pose.turn(B::LeftUpperArm, leftArm);
        pose.turn(B::LeftLowerArm, leftForearm);
    });
    return c;
}

AnimationClipPtr HumanoidClips::NpcGunAim() {
    static AnimationClipPtr c = make("NPC_Gun_Aim", 2, true, {}, [](float p, HumanPose& pose) {
        pose = steady_aim();
        pose.turn(B::Chest, 0.8f * std::sin(2 * Mathf::PI * p), 8);
    });
    return c;
}

AnimationClipPtr HumanoidClips::NpcGunShot() {
    static AnimationClipPtr c = make("NPC_Gun_Shot", 0.5f, false, {}, [](float p, HumanPose& pose) {
        if (p < kNpcShotAt) pose = steady_aim();
        else aim(std::exp(-(p - kNpcShotAt) * 8), pose);
    });
    return c;
}

} // namespace engine
