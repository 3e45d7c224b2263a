// The clips are sine cycles over the rest pose. Turning a hanging limb by +x swings it backward, so legs and
// arms swing forward with negative x; knees bend with positive x, elbows with negative x.
#include "engine/anim/HumanoidClips.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

using B = HumanBodyBones;
constexpr float kTau = 2 * Mathf::PI;

struct Gait {
    float stride;      // degrees of leg swing each way
    float knee;        // degrees of knee bend at its most
    float arm;         // degrees of arm swing each way
    float elbow;       // degrees of elbow bend
    float lean;        // degrees of forward lean of the spine
    float bob;         // metres of hips bounce
    float crouch = 0;  // metres the hips sit lower
};

// One walking cycle: the left leg forward at phase 0.25, the right at 0.75 (each foot strikes about then).
void gait(const Gait& g, float p, HumanPose& pose) {
    float s = std::sin(kTau * p);
    float c = std::cos(kTau * p);
    float bend = g.crouch > 0 ? g.crouch * 140 : 0;   // knees bent to sit lower
    pose.turn(B::LeftUpperLeg, -g.stride * s - bend * 0.5f);
    pose.turn(B::RightUpperLeg, g.stride * s - bend * 0.5f);
    // The knee folds while its leg swings through, forward of the body.
    pose.turn(B::LeftLowerLeg, g.knee * std::max(0.0f, c) + bend);
    pose.turn(B::RightLowerLeg, g.knee * std::max(0.0f, -c) + bend);
    pose.turn(B::LeftFoot, -bend * 0.5f);
    pose.turn(B::RightFoot, -bend * 0.5f);
    pose.turn(B::LeftUpperArm, g.arm * s, 0, -6);
    pose.turn(B::RightUpperArm, -g.arm * s, 0, 6);
    pose.turn(B::LeftLowerArm, -g.elbow);
    pose.turn(B::RightLowerArm, -g.elbow);
    pose.turn(B::Spine, g.lean);
    pose.turn(B::Hips, 0, 4 * s * (g.stride / 30));
    pose.hipsOffset = {0, -g.bob * std::fabs(s) - g.crouch, 0};
}

AnimationClipPtr make(const char* name, float length, bool loop, std::function<void(float, HumanPose&)> pose,
                      std::vector<AnimationEvent> events = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->pose = std::move(pose);
    c->events = std::move(events);
    return c;
}

AnimationClipPtr make_gait(const char* name, float length, Gait g) {
    return make(name, length, true, [g](float p, HumanPose& pose) { gait(g, p, pose); });
}

// A key pose of getting up: the hips' pitch and shift, the spine and neck, and each pair of limbs alike.
struct RiseKey {
    float at;            // phase of the clip
    float hips;          // pitch: -90 lies on the back, 90 on the front
    float hipsY, hipsZ;  // shift from the standing hips
    float spine, neck;
    float arm, armOut, elbow;
    float thigh, knee, foot;
};

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Eases between the key poses; the last key is the rest pose.
void rise(const std::vector<RiseKey>& keys, float p, HumanPose& pose) {
    size_t i = 0;
    while (i + 2 < keys.size() && p > keys[i + 1].at) ++i;
    const RiseKey& a = keys[i];
    const RiseKey& b = keys[i + 1];
    float t = std::clamp((p - a.at) / std::max(1e-4f, b.at - a.at), 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);
    auto at = [t](float x, float y) { return lerp(x, y, t); };
    pose.turn(B::Hips, at(a.hips, b.hips));
    pose.hipsOffset = {0, at(a.hipsY, b.hipsY), at(a.hipsZ, b.hipsZ)};
    pose.turn(B::Spine, at(a.spine, b.spine));
    pose.turn(B::Neck, at(a.neck, b.neck));
    float out = at(a.armOut, b.armOut);
    pose.turn(B::LeftUpperArm, at(a.arm, b.arm), 0, -out);
    pose.turn(B::RightUpperArm, at(a.arm, b.arm), 0, out);
    pose.turn(B::LeftLowerArm, at(a.elbow, b.elbow));
    pose.turn(B::RightLowerArm, at(a.elbow, b.elbow));
    for (B thigh : {B::LeftUpperLeg, B::RightUpperLeg}) pose.turn(thigh, at(a.thigh, b.thigh));
    for (B knee : {B::LeftLowerLeg, B::RightLowerLeg}) pose.turn(knee, at(a.knee, b.knee));
    for (B foot : {B::LeftFoot, B::RightFoot}) pose.turn(foot, at(a.foot, b.foot));
}

std::vector<AnimationEvent> swim_strokes() { return {{0.25f, "Play_SwimSFX", nullptr}, {0.75f, "Play_SwimSFX", nullptr}}; }

} // namespace

AnimationClipPtr HumanoidClips::Idle() {
    static AnimationClipPtr c = make("Idle", 3.0f, true, [](float p, HumanPose& pose) {
        static const Quaternion forearm = Quaternion::Euler(-8, 0, 0);
        float breathe = std::sin(kTau * p);
        pose.turn(B::Chest, 1.5f * breathe);
        pose.turn(B::LeftUpperArm, 0, 0, -5 - breathe);
        pose.turn(B::RightUpperArm, 0, 0, 5 + breathe);
        pose.turn(B::LeftLowerArm, forearm);
        pose.turn(B::RightLowerArm, forearm);
        pose.hipsOffset = {0, -0.01f * (1 + breathe) * 0.5f, 0};
    });
    return c;
}

AnimationClipPtr HumanoidClips::Walk() {
    static AnimationClipPtr c = make_gait("Walk", 1.1f, {22, 35, 18, 10, 3, 0.02f});
    return c;
}

AnimationClipPtr HumanoidClips::Run() {
    static AnimationClipPtr c = make_gait("Run", 0.72f, {38, 80, 35, 70, 10, 0.05f});
    return c;
}

AnimationClipPtr HumanoidClips::Sprint() {
    static AnimationClipPtr c = make_gait("Sprint", 0.56f, {48, 100, 50, 85, 16, 0.06f});
    return c;
}

AnimationClipPtr HumanoidClips::Jump() {
    static AnimationClipPtr c = make("Jump", 0.4f, false, [](float p, HumanPose& pose) {
        float tuck = std::sin(Mathf::PI * p);
        pose.turn(B::LeftUpperLeg, -40 * tuck);
        pose.turn(B::LeftLowerLeg, 70 * tuck);
        pose.turn(B::RightUpperLeg, -10 * tuck);
        pose.turn(B::RightLowerLeg, 30 * tuck);
        pose.turn(B::LeftUpperArm, -60 * tuck, 0, -20);
        pose.turn(B::RightUpperArm, -60 * tuck, 0, 20);
    });
    return c;
}

AnimationClipPtr HumanoidClips::Fall() {
    static AnimationClipPtr c = make("Fall", 0.8f, true, [](float p, HumanPose& pose) {
        float flail = std::sin(kTau * p);
        pose.turn(B::LeftUpperArm, -20 * flail, 0, -70);
        pose.turn(B::RightUpperArm, 20 * flail, 0, 70);
        pose.turn(B::LeftUpperLeg, -25 + 10 * flail);
        pose.turn(B::RightUpperLeg, -10 - 10 * flail);
        pose.turn(B::LeftLowerLeg, 40);
        pose.turn(B::RightLowerLeg, 25);
    });
    return c;
}

AnimationClipPtr HumanoidClips::Land() {
    static AnimationClipPtr c = make("Land", 0.3f, false, [](float p, HumanPose& pose) {
        float squat = std::sin(Mathf::PI * p);
        pose.turn(B::LeftUpperLeg, -45 * squat);
        pose.turn(B::RightUpperLeg, -45 * squat);
        pose.turn(B::LeftLowerLeg, 80 * squat);
        pose.turn(B::RightLowerLeg, 80 * squat);
        pose.turn(B::Spine, 15 * squat);
        pose.hipsOffset = {0, -0.2f * squat, 0};
    });
    return c;
}

AnimationClipPtr HumanoidClips::Crouch() {
    static AnimationClipPtr c = make("Crouch", 2.0f, true, [](float p, HumanPose& pose) {
        gait({0, 0, 0, 30, 20, 0, 0.32f}, 0, pose);
        pose.turn(B::Chest, 2 * std::sin(kTau * p));
    });
    return c;
}

AnimationClipPtr HumanoidClips::CrouchWalk() {
    static AnimationClipPtr c = make_gait("CrouchWalk", 1.2f, {18, 25, 10, 30, 20, 0.01f, 0.32f});
    return c;
}

AnimationClipPtr HumanoidClips::Wade() {
    static AnimationClipPtr c = make("Wade", 1.4f, true, [](float p, HumanPose& pose) {
        gait({18, 45, 0, 20, 8, 0.02f}, p, pose);
        // Arms held up out of the water.
        pose.turn(B::LeftUpperArm, -10, 0, -45);
        pose.turn(B::RightUpperArm, -10, 0, 45);
    });
    return c;
}

AnimationClipPtr HumanoidClips::SwimIdle() {
    static AnimationClipPtr c = make("SwimIdle", 1.6f, true, [](float p, HumanPose& pose) {
        float s = std::sin(kTau * p);
        float c2 = std::cos(kTau * p);
        // Treading water: leaning a little forward, the hands sculling out and in before the chest, the legs
        // pedalling half a cycle apart.
        pose.turn(B::Hips, kTreadTilt);
        pose.turn(B::Neck, -kTreadTilt);
        pose.turn(B::LeftUpperArm, -55, 25 * s, -35);
        pose.turn(B::RightUpperArm, -55, -25 * s, 35);
        pose.turn(B::LeftLowerArm, -35);
        pose.turn(B::RightLowerArm, -35);
        pose.turn(B::LeftUpperLeg, -35 - 25 * s);
        pose.turn(B::RightUpperLeg, -35 + 25 * s);
        pose.turn(B::LeftLowerLeg, 60 + 30 * c2);
        pose.turn(B::RightLowerLeg, 60 - 30 * c2);
        pose.hipsOffset = {0, kTreadHipsLift + 0.03f * s, 0};
    }, swim_strokes());
    return c;
}

AnimationClipPtr HumanoidClips::Swim() {
    static AnimationClipPtr c = make("Swim", 1.2f, true, [](float p, HumanPose& pose) {
        float s = std::sin(kTau * p);
        float kick = std::sin(3 * kTau * p);
        // Breaststroke-crawl at the surface: lying forward with the head and shoulders up, the arms reaching
        // ahead and pulling back in turn, the legs fluttering.
        pose.turn(B::Hips, kSwimTilt);
        pose.turn(B::Chest, -10);
        pose.turn(B::Neck, -kSwimTilt + 20);
        pose.turn(B::Head, -10);
        // Each arm sweeps from reaching ahead (about -170) back to the hip (0), half a cycle apart.
        float left = 0.5f - 0.5f * std::cos(kTau * p);
        float right = 1 - left;
        pose.turn(B::LeftUpperArm, -170 * left, 0, -15);
        pose.turn(B::RightUpperArm, -170 * right, 0, 15);
        pose.turn(B::LeftLowerArm, -40 * std::sin(Mathf::PI * left));
        pose.turn(B::RightLowerArm, -40 * std::sin(Mathf::PI * right));
        // The legs trail lower than the body, so the kicks stay under the surface.
        pose.turn(B::LeftUpperLeg, -15 + 12 * kick);
        pose.turn(B::RightUpperLeg, -15 - 12 * kick);
        pose.turn(B::LeftLowerLeg, 10 + 10 * kick);
        pose.turn(B::RightLowerLeg, 10 - 10 * kick);
        pose.hipsOffset = {0, kSwimHipsLift + 0.02f * s, 0};
    }, swim_strokes());
    return c;
}

AnimationClipPtr HumanoidClips::StandUpFaceUp() {
    // Sit up, pull the feet in, rise out of the crouch.
    static const std::vector<RiseKey> keys = {
        {0.0f, -90, -0.83f, -0.45f, 0, 0, 0, 10, -10, 0, 5, 0},
        {0.3f, -10, -0.83f, -0.4f, 20, 10, -30, 10, -20, -80, 10, 0},
        {0.55f, 25, -0.6f, -0.15f, 30, 10, -45, 10, -30, -125, 130, -30},
        {0.8f, 20, -0.3f, -0.05f, 15, 0, -15, 5, -20, -70, 80, -15},
        {1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    static AnimationClipPtr c = make("StandUpFaceUp", 2.4f, false, [](float p, HumanPose& pose) { rise(keys, p, pose); });
    return c;
}

AnimationClipPtr HumanoidClips::StandUpFaceDown() {
    // Push up onto hands and knees, kneel up, rise out of the crouch.
    static const std::vector<RiseKey> keys = {
        {0.0f, 90, -0.83f, 0.1f, 0, -20, -10, 20, -60, 0, 0, 0},
        {0.3f, 85, -0.45f, 0.0f, 5, -30, -85, 5, 0, -85, 90, 0},
        {0.55f, 35, -0.55f, -0.05f, 25, -10, -40, 5, -20, -110, 120, -20},
        {0.8f, 20, -0.3f, 0.0f, 15, 0, -15, 5, -20, -70, 80, -15},
        {1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    static AnimationClipPtr c = make("StandUpFaceDown", 2.2f, false, [](float p, HumanPose& pose) { rise(keys, p, pose); });
    return c;
}

} // namespace engine
