/*
 * Holds the rest pose of a humanoid body as a table and turns it into a tree of bone objects. The
 * builder walks the table once, from the hips outward, and hangs each bone under one made earlier,
 * so a row's position, its bone value and the parent indices that refer to it have to agree.
 */
#include "engine/anim/HumanoidSkeleton.h"

#include <string>

#include "engine/core/GameObject.h"

namespace engine {

const std::array<HumanBoneDesc, kHumanBoneCount>& HumanoidSkeleton::bones() {
    using B = HumanBodyBones;
    // A standing figure of about 1.8 facing +z with its arms hanging.
    static const std::array<HumanBoneDesc, kHumanBoneCount> table = {{
        {B::Hips, -1, {0, 0.95f, 0}, {0, 0.12f, 0}, 0.14f},
        {B::Spine, 0, {0, 0.12f, 0}, {0, 0.18f, 0}, 0.13f},
        {B::Chest, 1, {0, 0.18f, 0}, {0, 0.2f, 0}, 0.16f},
        {B::Neck, 2, {0, 0.22f, 0}, {0, 0.08f, 0}, 0.05f},
        {B::Head, 3, {0, 0.08f, 0}, {0, 0.2f, 0}, 0.11f},
        {B::LeftUpperArm, 2, {-0.2f, 0.17f, 0}, {0, -0.28f, 0}, 0.05f},
        {B::LeftLowerArm, 5, {0, -0.28f, 0}, {0, -0.25f, 0}, 0.045f},
        {B::LeftHand, 6, {0, -0.25f, 0}, {0, -0.1f, 0}, 0.04f},
        {B::RightUpperArm, 2, {0.2f, 0.17f, 0}, {0, -0.28f, 0}, 0.05f},
        {B::RightLowerArm, 8, {0, -0.28f, 0}, {0, -0.25f, 0}, 0.045f},
        {B::RightHand, 9, {0, -0.25f, 0}, {0, -0.1f, 0}, 0.04f},
        {B::LeftUpperLeg, 0, {-0.1f, -0.06f, 0}, {0, -0.42f, 0}, 0.07f},
        {B::LeftLowerLeg, 11, {0, -0.42f, 0}, {0, -0.41f, 0}, 0.055f},
        {B::LeftFoot, 12, {0, -0.41f, 0}, {0, -0.04f, 0.16f}, 0.045f},
        {B::RightUpperLeg, 0, {0.1f, -0.06f, 0}, {0, -0.42f, 0}, 0.07f},
        {B::RightLowerLeg, 14, {0, -0.42f, 0}, {0, -0.41f, 0}, 0.055f},
        {B::RightFoot, 15, {0, -0.41f, 0}, {0, -0.04f, 0.16f}, 0.045f},
    }};
    return table;
}

std::array<Transform*, kHumanBoneCount> HumanoidSkeleton::Build(Transform* root) {
    std::array<Transform*, kHumanBoneCount> out{};
    for (const HumanBoneDesc& d : bones()) {
        // `out` is filled by bone value, so a parent's slot is set only because its row came
        // first; otherwise the parent here would be null.
        Transform* parent = d.parent < 0 ? root : out[size_t(d.parent)];
        GameObject* o = GameObject::Create(std::string(kHumanBoneNames[size_t(d.bone)]), parent);
        o->transform()->set_localPosition(d.offset);
        out[size_t(d.bone)] = o->transform();
    }
    return out;
}

} // namespace engine
