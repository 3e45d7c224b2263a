#pragma once
// The behaviour of the player's hurt states: the hurt animation moves the player, and no enemy starts a melee
// attack while it plays.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Handle.h"

class ThirdPersonController;

class Player_Hurt_StateMachine : public engine::StateMachineBehaviour {
public:
    engine::Ref<ThirdPersonController> TPC;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

private:
    void Hold(engine::Animator& animator);
};
