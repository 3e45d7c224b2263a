#pragma once
// The bones of the shared humanoid skeleton and the goals of its inverse kinematics.
#include <array>
#include <string_view>

namespace engine {

enum class HumanBodyBones {
    Hips, Spine, Chest, Neck, Head,
    LeftUpperArm, LeftLowerArm, LeftHand,
    RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot,
    RightUpperLeg, RightLowerLeg, RightFoot,
    LastBone
};

constexpr int kHumanBoneCount = int(HumanBodyBones::LastBone);

// The object names the bones go by in a character's hierarchy.
constexpr std::array<std::string_view, kHumanBoneCount> kHumanBoneNames = {
    "Hips", "Spine", "Chest", "Neck", "Head",
    "LeftUpperArm", "LeftLowerArm", "LeftHand",
    "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",
    "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
constexpr int kIKGoalCount = 4;

} // namespace engine
