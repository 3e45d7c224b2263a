#include "engine/anim/HumanPose.h"

namespace engine {

void HumanPose::blend(const HumanPose& to, float t, const std::array<bool, kHumanBoneCount>* only) {
    if (t <= 0) return;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        if (only && !(*only)[size_t(i)]) continue;
        Quaternion b = to.rotation[size_t(i)];
        // The short way round.
        if (Quaternion::Dot(rotation[size_t(i)], b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
        rotation[size_t(i)] = t >= 1 ? b : Quaternion::LerpUnclamped(rotation[size_t(i)], b, t).normalized();
    }
    if (!only || (*only)[size_t(HumanBodyBones::Hips)])
        hipsOffset = t >= 1 ? to.hipsOffset : Vector3::LerpUnclamped(hipsOffset, to.hipsOffset, t);
}

} // namespace engine
