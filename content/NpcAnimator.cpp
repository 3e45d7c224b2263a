#include "content/NpcAnimator.h"

#include <string>

#include "engine/anim/HumanoidClips.h"
#include "game/population/AI_Hurt_StateMachine.h"

using namespace engine;

namespace content {

namespace {

using PT = AnimatorControllerParameterType;
using CM = AnimatorConditionMode;

constexpr float kBlend = 0.2f;
constexpr float kWalk = 1.5f, kRun = 5, kLimp = 1;

AnimatorControllerPtr build(bool female) {
    auto c = std::make_shared<AnimatorController>();
    c->name = female ? "NPC_Female" : "NPC_Male";
    for (const char* f : {"speed", "id_weapon", "action_id", "walk_type", "fight_id", "fight_mode", "hurt_id"})
        c->AddParameter(f, PT::Float);
    for (const char* b : {"isHurting", "isAiming", "npc_mode", "isGuard", "injured"}) c->AddParameter(b, PT::Bool);
    for (const char* t : {"attack", "shoot", "attackR", "hurt"}) c->AddParameter(t, PT::Trigger);

    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    AnimatorState& walk = base.AddState(kNpcLocomotionState);
    walk.BlendBy("speed", {{HumanoidClips::Idle(), 0}, {HumanoidClips::NpcWalk(female), kWalk},
                           {HumanoidClips::NpcRun(), kRun}});
    AnimatorState& limp = base.AddState(kNpcInjuredState);
    limp.BlendBy("speed", {{HumanoidClips::Idle(), 0}, {HumanoidClips::NpcInjuredWalk(), kLimp}});
    AnimatorState& actions = base.AddState(kNpcActionsState);
    std::vector<BlendMotion> poses;
    for (int id : {0, 1, 2, 3, HumanoidClips::kNpcSeatedAction}) poses.push_back({HumanoidClips::NpcAction(id), float(id)});
    actions.BlendBy("action_id", poses);

    walk.AddTransition(kNpcInjuredState).When("injured", CM::If).Duration(kBlend);
    limp.AddTransition(kNpcLocomotionState).When("injured", CM::IfNot).Duration(kBlend);
    // Leaving action mode writes -1.
    actions.AddTransition(kNpcLocomotionState).When("action_id", CM::Less, -0.5f).Duration(kBlend);

    for (int id = 0; id < HumanoidClips::kNpcHurtCount; ++id) {
        std::string name = "Hurt_" + std::to_string(id);
        AnimatorState& hurt = base.AddState(name, HumanoidClips::NpcHurt(id));
        hurt.AddStateMachineBehaviour<AI_Hurt_StateMachine>();
        hurt.AddTransition(kNpcLocomotionState).ExitTime(1).Duration(kBlend);
        base.AddAnyStateTransition(name)
            .When("hurt", CM::If)
            .When("hurt_id", CM::Greater, float(id) - 0.5f)
            .When("hurt_id", CM::Less, float(id) + 0.5f)
            .Duration(0.1f);
    }
    return c;
}

} // namespace

AnimatorControllerPtr npc_animator_controller(bool female) {
    static const AnimatorControllerPtr man = build(false);
    static const AnimatorControllerPtr woman = build(true);
    return female ? woman : man;
}

} // namespace content
