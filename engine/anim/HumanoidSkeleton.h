#pragma once
// The shared humanoid skeleton: each bone's parent and rest offset, and the builder of its bone objects.
#include <array>

#include "engine/anim/HumanBodyBones.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

struct HumanBoneDesc {
    HumanBodyBones bone;
    int parent;            // index of the parent bone, -1 for the hips
    Vector3 offset;        // rest position in the parent bone's space (the hips': in the character's)
    Vector3 segment;       // from the bone to where its limb part ends, for drawing and limb lengths
    float thickness;       // radius of the drawn limb part
};

class HumanoidSkeleton {
public:
    // Bones in order of HumanBodyBones; parents come before their children.
    static const std::array<HumanBoneDesc, kHumanBoneCount>& bones();
    static const HumanBoneDesc& bone(HumanBodyBones b) { return bones()[size_t(b)]; }
    // Creates the bone objects under `root` in the rest pose; returns the bones in HumanBodyBones order.
    static std::array<Transform*, kHumanBoneCount> Build(Transform* root);
};

} // namespace engine
