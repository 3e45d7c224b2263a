// Key poses eased into each other. Arms swing forward with negative x and elbows bend with negative x; a
// positive y on the spine turns the chest to the right.
#include "engine/anim/CombatClips.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace engine {

namespace {

using B = HumanBodyBones;

struct BoneTurn {
    B bone;
    Vector3 euler;
};

// Key times run from 0 to 1 whatever the clip's length, and must ascend, since keyed searches them
// in order.
struct Key {
    float at;
    std::vector<BoneTurn> turns;   // bones not named rest
};

// A bone the key leaves out gives zero angles, so one named in a single key eases out from rest
// and back. The first entry for a bone wins.
Vector3 turn_of(const Key& k, B bone) {
    for (const BoneTurn& t : k.turns)
        if (t.bone == bone) return t.euler;
    return {};
}

// Eases between the keys with a smooth step; bones named by any key take part.
void keyed(const std::vector<Key>& keys, float p, HumanPose& pose) {
    // Stops at the last pair, so a p past the final key stays in the final segment. With keys at
    // 0, 0.25, 0.45, 0.7 and 1, p = 0.5 steps to i = 2, the stretch from 0.45 to 0.7. There must
    // be at least one key.
    size_t i = 0;
    while (i + 2 < keys.size() && p > keys[i + 1].at) ++i;
    const Key& a = keys[i];
    // With a single key, b is a itself and the pose is held.
    const Key& b = keys[std::min(i + 1, keys.size() - 1)];
    // Keys at the same time, or the single key, take b outright and avoid a division by zero. In
    // the stretch above t is 0.05 / 0.25 = 0.2, which the smooth step turns into 0.04 * 2.6 =
    // 0.104.
    float t = b.at > a.at ? std::clamp((p - a.at) / (b.at - a.at), 0.0f, 1.0f) : 1.0f;
    t = t * t * (3 - 2 * t);
    // The union of the two keys around p, each bone once so that it is turned once; a bone in
    // neither is left as the pose had it.
    std::vector<B> bones;
    for (const Key* k : {&a, &b})
        for (const BoneTurn& bt : k->turns)
            if (std::find(bones.begin(), bones.end(), bt.bone) == bones.end()) bones.push_back(bt.bone);
    for (B bone : bones) {
        const Vector3 e = Vector3::LerpUnclamped(turn_of(a, bone), turn_of(b, bone), t);
        pose.turn(bone, e.x, e.y, e.z);
    }
}

// The keys are moved into the pose function, so the clip owns them for as long as it lives.
// Without a root velocity the clip carries no forward motion.
AnimationClipPtr make(const char* name, float length, bool loop, std::vector<Key> keys,
                      std::vector<AnimationEvent> events, Vector3 rootVelocity = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->pose = [keys = std::move(keys)](float p, HumanPose& pose) { keyed(keys, p, pose); };
    c->events = std::move(events);
    c->rootVelocity = rootVelocity;
    return c;
}

// The times go in ascending order, so the hit box is switched on before it is switched off.
std::vector<AnimationEvent> strike(float swingAt, float hitAt, float endAt) {
    return {{swingAt, "PlaySwing_SFX", {}}, {hitAt, "HitBox_On", {}}, {endAt, "HitBox_Off", {}}};
}

// A fighting stance: fists up before the face.
const std::vector<BoneTurn> kGuard = {{B::RightUpperArm, {-45, 0, 20}}, {B::RightLowerArm, {-110, 0, 0}},
                                      {B::LeftUpperArm, {-45, 0, -20}}, {B::LeftLowerArm, {-110, 0, 0}}};

// The guard's entry for a bone in `extra` has to be dropped, not just followed by the new one:
// turn_of takes the first match and would return the guard's angles. With a new RightUpperArm, the
// other three guard entries stay.
std::vector<BoneTurn> guard_with(std::initializer_list<BoneTurn> extra) {
    std::vector<BoneTurn> out;
    for (const BoneTurn& g : kGuard) {
        bool replaced = false;
        for (const BoneTurn& e : extra) replaced = replaced || e.bone == g.bone;
        if (!replaced) out.push_back(g);
    }
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

const Vector3 kLunge{0, 0, 0.6f};   // metres a second forward while an attack plays

} // namespace

// The clips are built at the first call, each from kGuard, so that call must come after this
// file's globals are set up, not from another file's static initializer. Later calls return the
// same pointers.
AnimationClipPtr CombatClips::Punch(int step) {
    // Starts at rest and raises the fists by 0.25, where the other two punches start in guard. The
    // spine is named only at 0.45, so it turns 15 to the left with the punch and back by 0.7.
    static const AnimationClipPtr jab = make(
        "Punch_1", 0.6f, false,
        {{0, {}}, {0.25f, kGuard},
         {0.45f, guard_with({{B::RightUpperArm, {-88, 0, 5}}, {B::RightLowerArm, {-5, 0, 0}}, {B::Spine, {0, -15, 0}}})},
         {0.7f, kGuard}, {1, {}}},
        strike(0.25f, 0.35f, 0.6f), kLunge);
    static const AnimationClipPtr hook = make(
        "Punch_2", 0.65f, false,
        {{0, kGuard},
         {0.45f, guard_with({{B::LeftUpperArm, {-85, -40, -50}}, {B::LeftLowerArm, {-70, 0, 0}}, {B::Spine, {0, 25, 0}}})},
         {0.75f, kGuard}, {1, {}}},
        strike(0.25f, 0.35f, 0.6f), kLunge);
    // Winds up before it rises: the elbow folds to -120 at 0.3, then the upper arm goes from -20
    // to -150 by 0.5 while the spine turns from left to right.
    static const AnimationClipPtr upper = make(
        "Punch_3", 0.75f, false,
        {{0, kGuard},
         {0.3f, guard_with({{B::RightUpperArm, {-20, 0, 10}}, {B::RightLowerArm, {-120, 0, 0}}, {B::Spine, {10, -10, 0}}})},
         {0.5f, guard_with({{B::RightUpperArm, {-150, 0, 5}}, {B::RightLowerArm, {-40, 0, 0}}, {B::Spine, {-10, 10, 0}}})},
         {0.8f, kGuard}, {1, {}}},
        strike(0.3f, 0.4f, 0.65f), kLunge);
    // Every step other than 1 and 2, 0 included, gives the uppercut.
    return step == 1 ? jab : step == 2 ? hook : upper;
}

// Starts and ends at rest without the guard, and no key names the left arm, so the clip leaves it
// alone. The chest winds 30 to the right, then sweeps to 25 left with the arm.
AnimationClipPtr CombatClips::Slap() {
    static const AnimationClipPtr clip = make(
        "Slap", 0.7f, false,
        {{0, {}},
         {0.3f, {{B::RightUpperArm, {-80, 60, 40}}, {B::RightLowerArm, {-30, 0, 0}}, {B::Spine, {0, 30, 0}}}},
         {0.5f, {{B::RightUpperArm, {-80, -50, 10}}, {B::RightLowerArm, {-10, 0, 0}}, {B::Spine, {0, -25, 0}}}},
         {1, {}}},
        strike(0.3f, 0.38f, 0.6f), kLunge);
    return clip;
}

AnimationClipPtr CombatClips::MeleSwing(int step) {
    static const AnimationClipPtr fore = make(
        "Mele_1", 0.8f, false,
        {{0, {}},
         {0.3f, {{B::RightUpperArm, {-70, 70, 60}}, {B::RightLowerArm, {-60, 0, 0}}, {B::Spine, {0, 35, 0}}}},
         {0.55f, {{B::RightUpperArm, {-80, -60, 20}}, {B::RightLowerArm, {-10, 0, 0}}, {B::Spine, {0, -30, 0}}}},
         {1, {}}},
        strike(0.3f, 0.38f, 0.65f), kLunge);
    // The swing is about x alone: the arm comes down from -170 to -50 while the spine tips from
    // -10 to 20.
    static const AnimationClipPtr over = make(
        "Mele_2", 0.9f, false,
        {{0, {}},
         {0.35f, {{B::RightUpperArm, {-170, 0, 10}}, {B::RightLowerArm, {-60, 0, 0}}, {B::Spine, {-10, 0, 0}}}},
         {0.55f, {{B::RightUpperArm, {-50, 0, 10}}, {B::RightLowerArm, {-5, 0, 0}}, {B::Spine, {20, 0, 0}}}},
         {1, {}}},
        strike(0.35f, 0.42f, 0.7f), kLunge);
    // Any step but 1 gives the overhead swing.
    return step == 1 ? fore : over;
}

// One key makes a constant pose, so the loop has no seam and the length only sets how long a cycle
// lasts.
AnimationClipPtr CombatClips::PistolHold() {
    static const AnimationClipPtr clip = make(
        "PistolHold", 1, true,
        {{0, {{B::RightUpperArm, {-70, -10, 0}}, {B::RightLowerArm, {-15, 0, 0}}, {B::LeftUpperArm, {-60, -30, 0}},
              {B::LeftLowerArm, {-50, 0, 0}}}}},
        {});
    return clip;
}

AnimationClipPtr CombatClips::RifleHold() {
    static const AnimationClipPtr clip = make(
        "RifleHold", 1, true,
        {{0, {{B::RightUpperArm, {-60, 0, 20}}, {B::RightLowerArm, {-60, 0, 0}}, {B::LeftUpperArm, {-75, -35, 0}},
              {B::LeftLowerArm, {-40, 0, 0}}, {B::Spine, {0, 10, 0}}}}},
        {});
    return clip;
}

// The first and last keys are equal, so the arm does not jump as the loop wraps. The kick peaks at
// 0.3, the elbow going from -10 to -22, and takes the rest of the cycle to settle.
AnimationClipPtr CombatClips::Fire() {
    // One shot a cycle: 5 a second.
    static const AnimationClipPtr clip = make(
        "Fire", 0.2f, true,
        {{0, {{B::RightUpperArm, {-75, -10, 0}}, {B::RightLowerArm, {-10, 0, 0}}}},
         {0.3f, {{B::RightUpperArm, {-82, -10, 0}}, {B::RightLowerArm, {-22, 0, 0}}}},
         {1, {{B::RightUpperArm, {-75, -10, 0}}, {B::RightLowerArm, {-10, 0, 0}}}}},
        {{0.05f, "Shoot", {}}});
    return clip;
}

// Kicks within the first fifth and settles slowly over the rest, back to the pose it began with
// and not to rest.
AnimationClipPtr CombatClips::FireLauncher() {
    static const AnimationClipPtr clip = make(
        "FireLauncher", 1.2f, false,
        {{0, {{B::RightUpperArm, {-60, 0, 20}}, {B::RightLowerArm, {-70, 0, 0}}}},
         {0.2f, {{B::RightUpperArm, {-50, 0, 20}}, {B::RightLowerArm, {-80, 0, 0}}}},
         {1, {{B::RightUpperArm, {-60, 0, 20}}, {B::RightLowerArm, {-70, 0, 0}}}}},
        {{0.05f, "Shoot_Projectile", {}}, {0.9f, "Reload_RPG", {}}});
    return clip;
}

// The projectile event at 0.5 falls late in the forward swing from 0.35 to 0.55: t is 0.75, eased
// to about 0.84, which puts the upper arm near -84 on its way from -160 to -70.
AnimationClipPtr CombatClips::Throw() {
    static const AnimationClipPtr clip = make(
        "Throw", 1.0f, false,
        {{0, {}},
         {0.35f, {{B::RightUpperArm, {-160, 0, 20}}, {B::RightLowerArm, {-70, 0, 0}}, {B::Spine, {-10, 20, 0}}}},
         {0.55f, {{B::RightUpperArm, {-70, 0, 10}}, {B::RightLowerArm, {-10, 0, 0}}, {B::Spine, {15, -10, 0}}}},
         {1, {}}},
        {{0.5f, "Shoot_Projectile", {}}, {0.95f, "Reload_Projectile", {}}});
    return clip;
}

// The right arm holds still between 0.3 and 0.7 while the left comes up to it. The left arm is
// missing from the end keys, so it starts and finishes at rest.
AnimationClipPtr CombatClips::Reload() {
    static const AnimationClipPtr clip = make(
        "Reload", 1.2f, false,
        {{0, {{B::RightUpperArm, {-50, 0, 10}}, {B::RightLowerArm, {-70, 0, 0}}}},
         {0.3f, {{B::RightUpperArm, {-40, 0, 10}}, {B::RightLowerArm, {-90, 0, 0}}, {B::LeftUpperArm, {-20, 0, 0}},
                 {B::LeftLowerArm, {-30, 0, 0}}}},
         {0.7f, {{B::RightUpperArm, {-40, 0, 10}}, {B::RightLowerArm, {-90, 0, 0}}, {B::LeftUpperArm, {-55, -30, 0}},
                 {B::LeftLowerArm, {-80, 0, 0}}}},
         {1, {{B::RightUpperArm, {-50, 0, 10}}, {B::RightLowerArm, {-70, 0, 0}}}}},
        {{0.2f, "Unload_Magazine", {}}, {0.7f, "Load_Magazine", {}}});
    return clip;
}

} // namespace engine
