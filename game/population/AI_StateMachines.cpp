// Both NPC state behaviours act alike and differ only in what health hears at the end.
#include "engine/anim/Animator.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Fight_StateMachine.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Hurt_StateMachine.h"

using namespace engine;

namespace {

// Held every update, since any other NPC's state or the player's hurt state may free the token meanwhile.
void hold(Animator& animator, Ref<AI_Health>& health) {
    if (!health) health = animator.GetComponent<AI_Health>();
    AIManager* ai = AIManager::Instance.get();
    if (ai) {
        animator.SetBool(ai->_animID_isHurting, true);
        ai->canAttack = false;
    }
    animator.applyRootMotion = true;
}

AI_Health* release(Animator& animator, const Ref<AI_Health>& health) {
    AIManager* ai = AIManager::Instance.get();
    if (ai) ai->canAttack = true;
    animator.applyRootMotion = false;
    if (ai) animator.SetBool(ai->_animID_isHurting, false);
    return health.get();
}

} // namespace

void AI_Fight_StateMachine::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) { hold(a, aI_Health); }
void AI_Fight_StateMachine::OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) { hold(a, aI_Health); }
void AI_Fight_StateMachine::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
    if (AI_Health* h = release(a, aI_Health)) h->OnExit_FightStateMachine();
}

void AI_Hurt_StateMachine::OnStateEnter(Animator& a, const AnimatorStateInfo&, int) { hold(a, aI_Health); }
void AI_Hurt_StateMachine::OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) { hold(a, aI_Health); }
void AI_Hurt_StateMachine::OnStateExit(Animator& a, const AnimatorStateInfo&, int) {
    if (AI_Health* h = release(a, aI_Health)) h->OnExit_HurtStateMachine();
}
