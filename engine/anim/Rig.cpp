/*
 * Gathers the aim and two-bone constraints below a rig's object once, then solves the active ones
 * in that stored order, each at the rig's weight times its own. Weights of 0 or less skip the
 * work.
 */
#include "engine/anim/Rig.h"

#include "engine/anim/TwoBoneIK.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void AimConstraint::Solve(float w) const {
    Transform* bone = constrainedObject.get();
    if (!bone || w <= 0) return;
    Vector3 sum{};
    float total = 0;
    for (const WeightedTransform& s : sourceObjects)
        if (s.transform && s.weight > 0) {
            sum = sum + s.transform->position() * s.weight;
            total += s.weight;
        }
    if (total <= 0) return;
    // Sources at x = 0 with weight 1 and x = 4 with weight 3 aim at x = 3.
    const Vector3 to = sum / total - bone->position();
    const Vector3 axis = bone->rotation() * aimAxis;
    if (to.magnitude() < 1e-5f || axis.magnitude() < 1e-5f) return;
    const Quaternion full = Quaternion::FromToRotation(axis, to);
    // The turn is worked out in world space, so it goes on the left of the current rotation; a
    // weight of 0.5 covers half the angle.
    bone->set_rotation(Quaternion::Slerp(Quaternion::identity(), full, Mathf::Clamp01(w)) * bone->rotation());
}

void TwoBoneConstraint::Solve(float w) const {
    if (!root || !mid || !tip || !target || w <= 0) return;
    const Vector3 hintDir = hint ? hint->position() - mid->position() : Vector3{0, 0, -1};
    SolveTwoBoneIK(*root, *mid, *tip, target->position(), Mathf::Clamp01(w), hintDir);
    if (matchTargetRotation)
        tip->set_rotation(Quaternion::Slerp(tip->rotation(), target->rotation(), Mathf::Clamp01(w)));
}

void Rig::Build() {
    constraints_.clear();
    // Aims are stored before two-bone reaches, so limbs are solved after the aims have turned
    // their bones. Constraints added later need another Build.
    for (auto* a : GetComponentsInChildren<AimConstraint>(true)) constraints_.emplace_back(a);
    for (auto* t : GetComponentsInChildren<TwoBoneConstraint>(true)) constraints_.emplace_back(t);
    built_ = true;
}

void Rig::Solve() {
    if (!built_) Build();
    if (weight <= 0) return;
    for (const Ref<Component>& c : constraints_) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<AimConstraint*>(c.get()))
            a->Solve(weight * a->weight);
        else if (auto* t = dynamic_cast<TwoBoneConstraint*>(c.get()))
            t->Solve(weight * t->weight);
    }
}

} // namespace engine
