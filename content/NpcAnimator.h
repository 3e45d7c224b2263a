#pragma once
// The pedestrians' animator controller.
#include "engine/anim/AnimatorController.h"

namespace content {

constexpr const char* kNpcLocomotionState = "AI_Locomotion 0";
constexpr const char* kNpcInjuredState = "AI_Injured";
constexpr const char* kNpcActionsState = "actions";
constexpr const char* kNpcGunStrikeState = "Gun_Strike";
constexpr const char* kNpcSitState = "Sit";
constexpr const char* kNpcGetOutState = "GetOut";
// Events of the strike clips that switch the fighter's hit colliders.
constexpr const char* kHitBoxOnEvent = "HitBox_On";
constexpr const char* kHitBoxOffEvent = "HitBox_Off";

// Every NPC parameter; locomotion from standing through the walk (a man's or a woman's) to the run by "speed",
// the limp while "injured", the actions by "action_id" and the hurt reactions by "hurt_id" when "hurt" fires.
engine::AnimatorControllerPtr npc_animator_controller(bool female);

} // namespace content
