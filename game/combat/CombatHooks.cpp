// The combat hooks on the player's attack and reload states.
#include "engine/anim/Animator.h"
#include "game/combat/P_Reload_Statemachine.h"
#include "game/combat/Player_Fight_StateMachine.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/frame/SoundManager.h"
#include "game/player/ThirdPersonController.h"

using namespace engine;

void Player_Fight_StateMachine::OnStateEnter(Animator& anim, const AnimatorStateInfo&, int) {
    // Looked up on first entry and kept; without a controller the animator's flags are still set.
    if (!TPC) TPC = anim.GetComponent<ThirdPersonController>();
    // Drops combo and hurt requests left from before this state, so that only those made from here
    // on count.
    anim.ResetTrigger("combo");
    anim.ResetTrigger("hurt");
    anim.SetBool("isFighting", true);
    anim.applyRootMotion = true;
    if (!TPC) return;
    TPC->RootMotionOff = false;
    if (!TPC->isSrafing && SoundManager::Instance) SoundManager::Instance->PlayMeleSwing();
}

void Player_Fight_StateMachine::OnStateUpdate(Animator& anim, const AnimatorStateInfo&, int) {
    // Set again on each update, so a value cleared since enter, say by another attack state's
    // exit, is soon restored.
    anim.applyRootMotion = true;
    if (TPC) TPC->RootMotionOff = false;
}

void Player_Fight_StateMachine::OnStateExit(Animator& anim, const AnimatorStateInfo&, int) {
    anim.ResetTrigger("combo");
    anim.ResetTrigger("hurt");
    anim.SetBool("isFighting", false);
    anim.applyRootMotion = false;
    // Shooter_Controller_3rd_Person reads this flag as "no attack running" before it picks a new
    // target.
    if (TPC) TPC->RootMotionOff = true;
    anim.SetBool("canSlap", false);
}

void P_Reload_Statemachine::OnStateExit(Animator& anim, const AnimatorStateInfo&, int) {
    if (!TPS) TPS = anim.GetComponent<Shooter_Controller_3rd_Person>();
    // Pairs with Reload_Weapon, which switches the wheel button off.
    if (TPS) TPS->SetOpenWheel(true);
}
