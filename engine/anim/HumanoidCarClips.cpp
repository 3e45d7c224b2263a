// Getting into and out of a car from its right side, and sitting at the wheel. In place: the get-in logic moves
// the figure. Signs as in the other humanoid clips: legs and arms swing forward with negative x, knees bend with
// positive x, elbows with negative x.
#include <algorithm>
#include <cmath>

#include "engine/anim/HumanoidClips.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

using B = HumanBodyBones;

// How far into a rise-hold-fall shape the clip is: 0 at the ends, 1 through the middle.
float hump(float p) { return std::sin(Mathf::PI * std::clamp(p, 0.0f, 1.0f)); }

AnimationClipPtr make(const char* name, float length, bool loop, std::function<void(float, HumanPose&)> pose) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->pose = std::move(pose);
    return c;
}

// Seated: thighs level, shins down, hands on the wheel; `amount` 0 standing to 1 seated.
void seated(float amount, HumanPose& pose) {
    pose.turn(B::LeftUpperLeg, -85 * amount);
    pose.turn(B::RightUpperLeg, -85 * amount);
    pose.turn(B::LeftLowerLeg, 80 * amount);
    pose.turn(B::RightLowerLeg, 80 * amount);
    pose.turn(B::LeftUpperArm, -55 * amount, 0, -8);
    pose.turn(B::RightUpperArm, -55 * amount, 0, 8);
    pose.turn(B::LeftLowerArm, -30 * amount);
    pose.turn(B::RightLowerArm, -30 * amount);
    pose.hipsOffset = {0, -0.42f * amount, 0};
}

// The left arm reaching out to the door on the figure's left (the car's right side, faced forward).
void reach(float amount, HumanPose& pose) {
    pose.turn(B::LeftUpperArm, -50 * amount, 0, -60 * amount);
    pose.turn(B::LeftLowerArm, -20 * amount);
    pose.turn(B::Spine, 8 * amount, 0, 6 * amount);
}

} // namespace

AnimationClipPtr HumanoidClips::CarOpenDoor() {
    static AnimationClipPtr c = make("Car_OpenDoor", 0.9f, false, [](float p, HumanPose& pose) { reach(hump(p * 0.8f), pose); });
    return c;
}

AnimationClipPtr HumanoidClips::CarGetIn() {
    static AnimationClipPtr c = make("Car_GetIn", 1.0f, false, [](float p, HumanPose& pose) {
        seated(std::clamp(p * 1.2f, 0.0f, 1.0f), pose);
        pose.turn(B::Spine, 25 * hump(p));   // ducking under the roof
    });
    return c;
}

AnimationClipPtr HumanoidClips::CarCloseDoor() {
    static AnimationClipPtr c = make("Car_CloseDoor", 0.7f, false, [](float p, HumanPose& pose) {
        seated(1, pose);
        reach(hump(p), pose);
    });
    return c;
}

AnimationClipPtr HumanoidClips::CarSit() {
    static AnimationClipPtr c = make("Car_Sit", 2.0f, true, [](float p, HumanPose& pose) {
        // Seated from the rest pose, worked out once (clips start from rest).
        static const HumanPose sat = [] {
            HumanPose s;
            seated(1, s);
            return s;
        }();
        pose = sat;
        pose.turn(B::Head, 0, 4 * std::sin(2 * Mathf::PI * p));
    });
    return c;
}

AnimationClipPtr HumanoidClips::CarGetOut() {
    static AnimationClipPtr c = make("Car_GetOut", 1.0f, false, [](float p, HumanPose& pose) {
        seated(1 - std::clamp(p * 1.4f, 0.0f, 1.0f), pose);
        pose.turn(B::Spine, 25 * hump(p));
    });
    return c;
}

} // namespace engine
