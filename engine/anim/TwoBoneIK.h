#pragma once
// Limb and head solvers of the animator's IK pass, on world poses of bone transforms.
#include "engine/core/Transform.h"

namespace engine {

// Bends a two-bone limb (upper, lower, end) so its end reaches toward `target` by `weight`; the joint bends
// toward `hint` when the limb is straight.
void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, Vector3 target, float weight, Vector3 hint);
// Turns a bone so its forward points toward `target` by `weight`.
void TurnToward(Transform& bone, Vector3 target, float weight);

} // namespace engine
