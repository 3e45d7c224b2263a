#pragma once
// The player's ragdoll: a body, collider and joint on each major bone of the figure, the ragdoll component
// and its stand-up states, and the mouse test tool on the main camera.
#include <array>
#include <string_view>

#include "engine/anim/HumanBodyBones.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {

// The ragdoll's limbs meet the world but neither each other nor the player's own capsule.
constexpr int kRagdollLayer = 15;

constexpr std::string_view kStandUpFaceUpState = "StandUp_FaceUp";
constexpr std::string_view kStandUpFaceDownState = "StandUp_FaceDown";

// A kinematic body, a switched-off collider and a joint to its parent's body on each major bone, all on the
// ragdoll layer: a figure that falls loose once its bodies go dynamic and its colliders on.
void add_body_parts(const std::array<engine::Transform*, engine::kHumanBoneCount>& bones);

// `bones` are the figure's bones under `model`, in HumanBodyBones order; the player already has its animator,
// capsule, on-foot controller and component hub.
void build_player_ragdoll(engine::GameObject* player, engine::Transform* model,
                          const std::array<engine::Transform*, engine::kHumanBoneCount>& bones);

} // namespace content
