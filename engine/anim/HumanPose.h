#pragma once
// One pose of the humanoid skeleton: each bone's turn from its rest pose, and the hips' shift.
#include <array>

#include "engine/anim/HumanBodyBones.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct HumanPose {
    std::array<Quaternion, kHumanBoneCount> rotation;
    Vector3 hipsOffset{};

    HumanPose() { rotation.fill(Quaternion::identity()); }

    Quaternion& operator[](HumanBodyBones b) { return rotation[size_t(b)]; }
    // Turns a bone by Euler angles in degrees (applied after what it already has).
    void turn(HumanBodyBones b, float x, float y = 0, float z = 0) {
        rotation[size_t(b)] = rotation[size_t(b)] * Quaternion::Euler(x, y, z);
    }
    // The same with the turn worked out beforehand (a clip's fixed turns, spared the trigonometry each frame).
    void turn(HumanBodyBones b, const Quaternion& q) { rotation[size_t(b)] = rotation[size_t(b)] * q; }

    // Blends toward `to` by t, bone by bone; `only` limits it to the bones marked true.
    void blend(const HumanPose& to, float t, const std::array<bool, kHumanBoneCount>* only = nullptr);
};

} // namespace engine
