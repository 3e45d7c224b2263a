/*
 * Poses limbs and single bones by composing world-space delta rotations onto the rotation each
 * bone already has. The limb solver finds the middle joint with the law of cosines, turns the
 * upper bone onto it, then aims the lower bone at the reachable point. Degenerate input leaves the
 * bones as they were.
 */
#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, Vector3 target, float weight, Vector3 hint) {
    Vector3 pa = upper.position(), pb = lower.position(), pc = end.position();
    Vector3 t = Vector3::LerpUnclamped(pc, target, weight);
    float lab = (pb - pa).magnitude(), lbc = (pc - pb).magnitude();
    Vector3 toT = t - pa;
    float reach = toT.magnitude();
    if (lab < 1e-5f || lbc < 1e-5f || reach < 1e-5f) return;
    Vector3 dir = toT / reach;
    // Kept just inside what the two lengths can span, so a triangle exists: lengths 2 and 1 hold
    // the reach between 1.0001 and 2.9999.
    reach = std::clamp(reach, std::fabs(lab - lbc) + 1e-4f, lab + lbc - 1e-4f);
    // The joint stays in the plane it bends in now; a straight limb bends toward the hint.
    Vector3 bend = (pb - pa) - dir * Vector3::Dot(pb - pa, dir);
    if (bend.magnitude() < 1e-3f * lab) bend = hint - dir * Vector3::Dot(hint, dir);
    if (bend.magnitude() < 1e-6f) return;
    bend = bend.normalized();
    float cosA = std::clamp((lab * lab + reach * reach - lbc * lbc) / (2 * lab * reach), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    Vector3 joint = pa + dir * (lab * cosA) + bend * (lab * sinA);
    upper.set_rotation(Quaternion::FromToRotation(pb - pa, joint - pa) * upper.rotation());
    // Read again because pb and pc are from before the upper bone turned.
    Vector3 nb = lower.position(), nc = end.position();
    lower.set_rotation(Quaternion::FromToRotation(nc - nb, pa + dir * reach - nb) * lower.rotation());
}

void TurnToward(Transform& bone, Vector3 target, float weight) {
    Vector3 to = target - bone.position();
    if (to.magnitude() < 1e-5f || weight <= 0) return;
    Quaternion full = Quaternion::FromToRotation(bone.forward(), to);
    bone.set_rotation(Quaternion::Slerp(Quaternion::identity(), full, weight) * bone.rotation());
}

} // namespace engine
