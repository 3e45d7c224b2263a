#include "game/player/P_Locomotion_StateMachine.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "game/player/ThirdPersonController.h"

using namespace engine;

namespace {

// Whether a cycle point `e` was passed going from `from` to `to` (normalized times, cycles counted).
bool passed(float e, float from, float to) { return to > from && std::ceil(to - e) - std::ceil(from - e) > 0; }

} // namespace

void P_Locomotion_StateMachine::OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int) {
    if (!TPC) TPC = animator.GetComponent<ThirdPersonController>();
    lastTime_ = info.normalizedTime;
}

void P_Locomotion_StateMachine::OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) {
    // Points passed between two updates count, not only updates that land on them exactly.
    float from = lastTime_, to = info.normalizedTime;
    lastTime_ = to;
    if (!TPC) return;
    if (passed(0.3f, from, to)) TPC->Play_FootSteps();
    if (passed(0.7f, from, to)) TPC->Play_FootSteps();
}
