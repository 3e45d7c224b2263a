#pragma once
// The behaviour of an NPC's attack states: the NPC is busy and moved by the animation, and no NPC starts a melee
// attack while it plays; its health hears when the state ends.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Handle.h"

class AI_Health;

class AI_Fight_StateMachine : public engine::StateMachineBehaviour {
public:
    engine::Ref<AI_Health> aI_Health;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};
