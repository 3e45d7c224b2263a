/*
 * Keeps the player marked as hurting, moved by root motion and closed to NPC attacks while the
 * state runs. Enter and update both apply these settings through Hold, and exit reverses them.
 */
#include "game/player/Player_Hurt_StateMachine.h"

#include "engine/anim/Animator.h"
#include "game/player/ThirdPersonController.h"
#include "game/population/AIManager.h"

using namespace engine;

void Player_Hurt_StateMachine::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    // Looked up once and kept for later entries.
    if (!TPC) TPC = animator.GetComponent<ThirdPersonController>();
    Hold(animator);
}

void Player_Hurt_StateMachine::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) { Hold(animator); }

// Held every update, since the NPCs' own states free the token when theirs end.
void Player_Hurt_StateMachine::Hold(Animator& animator) {
    animator.SetBool("isHurting", true);
    animator.applyRootMotion = true;
    if (TPC) TPC->RootMotionOff = false;
    if (AIManager::Instance) AIManager::Instance->canAttack = false;
}

void Player_Hurt_StateMachine::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    if (AIManager::Instance) AIManager::Instance->canAttack = true;
    animator.SetBool("isHurting", false);
    animator.applyRootMotion = false;
    if (TPC) TPC->RootMotionOff = true;
    // Clears a hurt trigger set during the state, which could otherwise start it again straight
    // away.
    animator.ResetTrigger("hurt");
}
