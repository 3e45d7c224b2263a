// Riding a motorbike. In place: the get-on logic moves the figure onto the seat, and hand and foot placement
// puts the hands on the grips and the feet on the rests. Signs as in the other humanoid clips: legs and arms
// swing forward with negative x, knees bend with positive x, elbows with negative x; a positive z tilts the
// spine to the figure's left and swings a leg to its right.
#include <algorithm>
#include <cmath>

#include "engine/anim/HumanoidClips.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

using B = HumanBodyBones;

float hump(float p) { return std::sin(Mathf::PI * std::clamp(p, 0.0f, 1.0f)); }
float ease(float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    return p * p * (3 - 2 * p);
}

AnimationClipPtr make(const char* name, float length, bool loop, std::function<void(float, HumanPose&)> pose) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->pose = std::move(pose);
    return c;
}

// Astride: thighs forward and a little apart, shins back to the rests, the body leant over the tank and the
// arms reaching for the bars; `amount` 0 standing to 1 seated.
void astride(float amount, HumanPose& pose) {
    for (auto [thigh, side] : {std::pair{B::LeftUpperLeg, -1.0f}, std::pair{B::RightUpperLeg, 1.0f}})
        pose.turn(thigh, -60 * amount, 0, 8 * side * amount);
    pose.turn(B::LeftLowerLeg, 100 * amount);
    pose.turn(B::RightLowerLeg, 100 * amount);
    pose.turn(B::LeftFoot, -20 * amount);
    pose.turn(B::RightFoot, -20 * amount);
    pose.turn(B::Spine, 25 * amount);
    pose.turn(B::Chest, 10 * amount);
    pose.turn(B::Head, -25 * amount);
    pose.turn(B::LeftUpperArm, -70 * amount, 0, -12 * amount);
    pose.turn(B::RightUpperArm, -70 * amount, 0, 12 * amount);
    pose.turn(B::LeftLowerArm, -25 * amount);
    pose.turn(B::RightLowerArm, -25 * amount);
    pose.hipsOffset = {0, -HumanoidClips::kBikeHipsDrop * amount, 0};
}

// The right leg lifted high and out to pass over the seat.
void swing_over(float amount, HumanPose& pose) {
    pose.turn(B::RightUpperLeg, -40 * amount, 0, 50 * amount);
    pose.turn(B::RightLowerLeg, 40 * amount);
    pose.turn(B::Spine, 0, 0, 10 * amount);
}

} // namespace

AnimationClipPtr HumanoidClips::BikeGetOn() {
    static AnimationClipPtr c = make("Bike_GetOn", 1.5f, false, [](float p, HumanPose& pose) {
        astride(ease((p - 0.25f) / 0.7f), pose);
        swing_over(hump((p - 0.25f) / 0.55f), pose);
    });
    return c;
}

AnimationClipPtr HumanoidClips::BikeStop() {
    static AnimationClipPtr c = make("Bike_Stop", 1.0f, true, [](float p, HumanPose& pose) {
        astride(1, pose);
        // The left foot down on the road.
        pose.turn(B::LeftUpperLeg, 45, 0, -6);
        pose.turn(B::LeftLowerLeg, -85);
        pose.turn(B::Head, 0, 5 * std::sin(2 * Mathf::PI * p));
    });
    return c;
}

AnimationClipPtr HumanoidClips::BikeRide() {
    static AnimationClipPtr c = make("Bike_Ride", 1.0f, true, [](float p, HumanPose& pose) {
        astride(1, pose);
        pose.turn(B::Spine, 8);   // tucked in at speed
        pose.turn(B::Head, -8 + 2 * std::sin(2 * Mathf::PI * p));
    });
    return c;
}

AnimationClipPtr HumanoidClips::BikeLean(bool right) {
    auto build = [](float side) {
        return make(side > 0 ? "Bike_LeanRight" : "Bike_LeanLeft", 1.0f, true, [side](float, HumanPose& pose) {
            astride(1, pose);
            pose.turn(B::Spine, 8, 0, -12 * side);
            pose.turn(B::Chest, 0, 0, -8 * side);
            pose.turn(B::Head, 0, 10 * side, 15 * side);
            // The inside knee points into the curve.
            pose.turn(side > 0 ? B::RightUpperLeg : B::LeftUpperLeg, 0, 0, 15 * side);
        });
    };
    static AnimationClipPtr r = build(1), l = build(-1);
    return right ? r : l;
}

AnimationClipPtr HumanoidClips::BikeAir() {
    static AnimationClipPtr c = make("Bike_Air", 1.0f, true, [](float, HumanPose& pose) {
        astride(0.6f, pose);
        pose.turn(B::Spine, 20);
        pose.hipsOffset = {0, 0.12f, 0};   // off the seat, standing on the rests
    });
    return c;
}

AnimationClipPtr HumanoidClips::BikeGetOff() {
    static AnimationClipPtr c = make("Bike_GetOff", 1.5f, false, [](float p, HumanPose& pose) {
        astride(1 - ease((p - 0.15f) / 0.7f), pose);
        swing_over(hump((p - 0.2f) / 0.55f), pose);
    });
    return c;
}

} // namespace engine
