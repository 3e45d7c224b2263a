#pragma once
// Bone constraints solved after an animator's inverse-kinematics pass: a rig with a blend weight on the
// animated object holds constraints (on its child objects), each with its own weight.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

class Animator;

struct WeightedTransform {
    Ref<Transform> transform;
    float weight = 1;
};

// Turns a bone so that one of its local axes points at the weighted mean of its sources.
class AimConstraint : public Component {
public:
    float weight = 1;
    Ref<Transform> constrainedObject;
    Vector3 aimAxis{0, 0, 1};
    std::vector<WeightedTransform> sourceObjects;

    // Applies the constraint at `w` (the rig's weight times its own).
    void Solve(float w) const;
    void reflect(Reflect& r) override { r.field("weight", weight); }
};

// Reaches a limb's tip (hand or foot) to a target, bending the middle joint toward a hint.
class TwoBoneConstraint : public Component {
public:
    float weight = 1;
    Ref<Transform> root, mid, tip, target, hint;
    bool matchTargetRotation = true;

    void Solve(float w) const;
    void reflect(Reflect& r) override { r.field("weight", weight); }
};

class Rig : public Component {
public:
    float weight = 1;

    // The constraints under this rig's object, in creation order; found again after `Build`.
    void Build();
    // Solves every constraint of the rig at its weight.
    void Solve();
    void reflect(Reflect& r) override {
        r.field("weight", weight);
        r.method("Build", &Rig::Build);
    }

private:
    std::vector<Ref<Component>> constraints_;
    bool built_ = false;
};

} // namespace engine
