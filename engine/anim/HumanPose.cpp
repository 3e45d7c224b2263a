#include "engine/anim/HumanPose.h"

namespace engine {

void HumanPose::blend(const HumanPose& to, float t, const std::array<bool, kHumanBoneCount>* only) {
    if (t <= 0) return;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        if (only && !(*only)[size_t(i)]) continue;
        const Quaternion a = rotation[size_t(i)];
        Quaternion b = to.rotation[size_t(i)];
        // The short way round. The lerp is written out: once turned, its own sign check (a second dot product)
        // can never turn it back. Normalised twice, as the poses always were.
        if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
        rotation[size_t(i)] =
            t >= 1 ? b
                   : Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                a.w + (b.w - a.w) * t}
                         .normalized()
                         .normalized();
    }
    if (!only || (*only)[size_t(HumanBodyBones::Hips)])
        hipsOffset = t >= 1 ? to.hipsOffset : Vector3::LerpUnclamped(hipsOffset, to.hipsOffset, t);
}

} // namespace engine
