#pragma once
// On the player's attack states: the animation drives the body from enter to exit, with the fight flag set.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Handle.h"

class ThirdPersonController;

class Player_Fight_StateMachine : public engine::StateMachineBehaviour {
public:
    engine::Ref<ThirdPersonController> TPC;

    void OnStateEnter(engine::Animator& anim, const engine::AnimatorStateInfo&, int) override;
    void OnStateUpdate(engine::Animator& anim, const engine::AnimatorStateInfo&, int) override;
    void OnStateExit(engine::Animator& anim, const engine::AnimatorStateInfo&, int) override;
};
