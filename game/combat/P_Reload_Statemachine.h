#pragma once
// On the player's reload state: the weapon-wheel button comes back when the reload ends.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Handle.h"

class Shooter_Controller_3rd_Person;

class P_Reload_Statemachine : public engine::StateMachineBehaviour {
public:
    engine::Ref<Shooter_Controller_3rd_Person> TPS;

    void OnStateExit(engine::Animator& anim, const engine::AnimatorStateInfo&, int) override;
};
