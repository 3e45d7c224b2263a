#pragma once
// The behaviour of the player's locomotion states: finds the on-foot controller and plays a footstep each time
// a cycle passes 0.3 and 0.7 of its normalized time.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Handle.h"

class ThirdPersonController;

class P_Locomotion_StateMachine : public engine::StateMachineBehaviour {
public:
    engine::Ref<ThirdPersonController> TPC;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

private:
    float lastTime_ = 0;
};
