// Officers leaving the back of a police car: from the seated pose, type 0 climbs down a step at a time, type 1
// hops down with both feet; both end standing with the gun raised. In place: the officer's own logic moves him.
#include <algorithm>
#include <cmath>

#include "engine/anim/HumanoidClips.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

using B = HumanBodyBones;

float ease(float p) { return 0.5f - 0.5f * std::cos(Mathf::PI * std::clamp(p, 0.0f, 1.0f)); }

// Seated in the back: thighs level, shins down, hips low; `amount` 0 standing to 1 seated.
void crouched(float amount, HumanPose& pose) {
    pose.turn(B::LeftUpperLeg, -80 * amount);
    pose.turn(B::RightUpperLeg, -80 * amount);
    pose.turn(B::LeftLowerLeg, 85 * amount);
    pose.turn(B::RightLowerLeg, 85 * amount);
    pose.turn(B::Spine, 20 * amount);
    pose.hipsOffset = {0, -0.42f * amount, 0};
}

// Both arms forward at chest height, the gun held out.
void aiming(float amount, HumanPose& pose) {
    pose.turn(B::RightUpperArm, -80 * amount, 0, 10 * amount);
    pose.turn(B::LeftUpperArm, -70 * amount, 0, -25 * amount);
    pose.turn(B::LeftLowerArm, -20 * amount);
}

AnimationClipPtr make(const char* name, std::function<void(float, HumanPose&)> pose) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = HumanoidClips::kNpcGetOutLength;
    c->loop = false;
    c->pose = std::move(pose);
    return c;
}

} // namespace

AnimationClipPtr HumanoidClips::NpcGetOut(int type) {
    static AnimationClipPtr climb = make("Npc_GetOut_Climb", [](float p, HumanPose& pose) {
        // Rises, one leg reaches down, then the other follows.
        crouched(1 - ease(p / 0.45f), pose);
        const float step = std::sin(Mathf::PI * std::clamp((p - 0.1f) / 0.3f, 0.0f, 1.0f));
        pose.turn(B::RightUpperLeg, -35 * step);
        pose.turn(B::RightLowerLeg, 40 * step);
        aiming(ease((p - 0.4f) / 0.4f), pose);
    });
    static AnimationClipPtr hop = make("Npc_GetOut_Hop", [](float p, HumanPose& pose) {
        // A crouch, the hop down (hips up, legs tucked) and a bent-knee landing.
        const float tuck = std::sin(Mathf::PI * std::clamp((p - 0.1f) / 0.25f, 0.0f, 1.0f));
        const float land = std::sin(Mathf::PI * std::clamp((p - 0.3f) / 0.25f, 0.0f, 1.0f));
        crouched(std::max(1 - ease(p / 0.3f), 0.5f * land), pose);
        pose.turn(B::LeftUpperLeg, -30 * tuck);
        pose.turn(B::RightUpperLeg, -30 * tuck);
        pose.hipsOffset.y += 0.15f * tuck;
        aiming(ease((p - 0.45f) / 0.35f), pose);
    });
    return type == 1 ? hop : climb;
}

} // namespace engine
