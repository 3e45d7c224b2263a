#pragma once
// The humanoid bones found under a character's root by name, with their rest poses, and the writing of a pose.
#include <array>

#include "engine/anim/HumanPose.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class HumanoidBinding {
public:
    // Finds the bones under `root` (itself excluded). A bone seen before keeps the rest pose it had then.
    void Bind(Transform& root);
    // Every bone back to its rest pose.
    void ResetToRest();
    void Apply(const HumanPose& pose);

    Transform* bone(HumanBodyBones b) const { return bones_[size_t(b)].get(); }
    bool isHuman() const { return bone(HumanBodyBones::Hips) != nullptr; }

private:
    struct Rest {
        Vector3 position{};
        Quaternion rotation = Quaternion::identity();
        bool known = false;
    };
    std::array<Ref<Transform>, kHumanBoneCount> bones_;
    std::array<Rest, kHumanBoneCount> rest_;
};

} // namespace engine
