/*
 * Builds the state graphs that animate the people of the crowd and the armed ones, one for men and
 * one for women. build declares the parameters, fills the base layer with locomotion, limp,
 * actions, car exit and hurt reactions, then has add_fight_states add the strikes and a masked gun
 * layer. Hurts, strikes and the car exit play once and return to locomotion, which sends an
 * injured person on to the limp.
 */
#include "content/NpcAnimator.h"

#include <string>

#include "engine/anim/HumanoidClips.h"
#include "game/population/AI_Fight_StateMachine.h"
#include "game/population/AI_Hurt_StateMachine.h"
#include "game/police/AI_Shooter.h"

using namespace engine;

namespace content {

namespace {

using PT = AnimatorControllerParameterType;
using CM = AnimatorConditionMode;

constexpr float kBlend = 0.2f;
// Positions on the "speed" blend: at 1.5 the walk plays alone, and at 3.25 it is mixed with the
// run. The limp has a blend of its own and reaches full stride at 1.
constexpr float kWalk = 1.5f, kRun = 5, kLimp = 1;
// Just before the clip's end, so the event is raised before the state is left.
constexpr float kNpcHandOverAt = 0.98f;

// A clip of the engine's with the game's events added.
AnimationClipPtr with_events(const AnimationClipPtr& clip, std::vector<AnimationEvent> events) {
    // Works on a copy, so the clip passed in keeps its own events; the new list replaces whatever
    // the copy had.
    auto c = std::make_shared<AnimationClip>(*clip);
    c->events = std::move(events);
    return c;
}

// Strikes switch the fighter's hit colliders on for the blow only.
AnimationClipPtr strike(const AnimationClipPtr& clip) {
    return with_events(clip, {{HumanoidClips::kNpcStrikeFrom, kHitBoxOnEvent, {}},
                              {HumanoidClips::kNpcStrikeTo, kHitBoxOffEvent, {}}});
}

// The armed NPCs' states: strikes on the base layer (fists or a weapon by "fight_mode", the style by "fight_id",
// and the gunman's strike), and the gun held, aimed and fired on an arms layer the gunman weighs in.
void add_fight_states(AnimatorController& c, AnimatorControllerLayer& base) {
    for (int mode = 0; mode < 2; ++mode)
        for (int id = 0; id < HumanoidClips::kNpcStrikeCount; ++id) {
            std::string name = std::string(mode == 0 ? "Punch_" : "Club_") + std::to_string(id);
            AnimationClipPtr clip = mode == 0 ? HumanoidClips::NpcFistStrike(id) : HumanoidClips::NpcWeaponStrike(id);
            AnimatorState& st = base.AddState(name, strike(clip));
            st.AddStateMachineBehaviour<AI_Fight_StateMachine>();
            st.AddTransition(kNpcLocomotionState).ExitTime(1).Duration(kBlend);
            // The parameters are floats, so a number is matched by a window around it. With
            // "fight_mode" 1 and "fight_id" 0, Club_0 passes because 1 > 0.5 and 0 lies between
            // -0.5 and 0.5, while Punch_0 fails on the mode. An id outside all the windows starts
            // no strike.
            base.AddAnyStateTransition(name)
                .When("attackR", CM::If)
                .When("fight_mode", mode == 0 ? CM::Less : CM::Greater, 0.5f)
                .When("fight_id", CM::Greater, float(id) - 0.5f)
                .When("fight_id", CM::Less, float(id) + 0.5f)
                .Duration(0.1f);
        }
    AnimatorState& butt = base.AddState(kNpcGunStrikeState, strike(HumanoidClips::NpcWeaponStrike(2)));
    butt.AddStateMachineBehaviour<AI_Fight_StateMachine>();
    butt.AddTransition(kNpcLocomotionState).ExitTime(1).Duration(kBlend);
    base.AddAnyStateTransition(kNpcGunStrikeState).When("attack", CM::If).Duration(0.1f);

    // The weight starts at 0, so the gun poses stay out of sight until it is raised.
    AnimatorControllerLayer& gun = c.AddLayer(AI_Shooter::kGunLayer, 0);
    // Unlisted bones stay false, which leaves the hips and legs to the base layer, so a gunman can
    // walk while he aims.
    std::array<bool, kHumanBoneCount> upper{};
    for (HumanBodyBones b : {HumanBodyBones::Spine, HumanBodyBones::Chest, HumanBodyBones::Neck, HumanBodyBones::Head,
                             HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand,
                             HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand})
        upper[size_t(b)] = true;
    gun.mask = upper;
    gun.iKPass = true;
    AnimatorState& hold = gun.AddState("Gun_Hold", HumanoidClips::NpcGunHold());
    AnimatorState& aim = gun.AddState("Gun_Aim", with_events(HumanoidClips::NpcGunAim(), {{0.5f, "StartLerp", {}}}));
    // The clip times the shot: the trigger starts the motion, and "Shoot" is raised when it
    // reaches kNpcShotAt.
    AnimatorState& shot = gun.AddState("Gun_Shot", with_events(HumanoidClips::NpcGunShot(),
                                                               {{HumanoidClips::kNpcShotAt, "Shoot", {}},
                                                                {0.9f, "StartLerp", {}}}));
    hold.AddTransition("Gun_Aim").When("isAiming", CM::If).Duration(kBlend);
    aim.AddTransition("Gun_Hold").When("isAiming", CM::IfNot).Duration(kBlend);
    gun.AddAnyStateTransition("Gun_Shot").When("shoot", CM::If).When("isAiming", CM::If).Duration(0.05f);
    // A shot runs to its end even if aiming stops meanwhile; Gun_Aim then finds "isAiming" off and
    // lowers the gun.
    shot.AddTransition("Gun_Aim").ExitTime(1).Duration(0.1f);
}

AnimatorControllerPtr build(bool female) {
    auto c = std::make_shared<AnimatorController>();
    c->name = female ? "NPC_Female" : "NPC_Male";
    for (const char* f : {"speed", "id_weapon", "action_id", "walk_type", "fight_id", "fight_mode", "hurt_id",
                          "getOutType"})
        c->AddParameter(f, PT::Float);
    for (const char* b : {"isHurting", "isAiming", "npc_mode", "isGuard", "injured"}) c->AddParameter(b, PT::Bool);
    for (const char* t : {"attack", "shoot", "attackR", "hurt"}) c->AddParameter(t, PT::Trigger);

    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    // The state references are used again after more states are added, so AddState must not move
    // the earlier ones in memory.
    AnimatorState& walk = base.AddState(kNpcLocomotionState);
    walk.BlendBy("speed", {{HumanoidClips::Idle(), 0}, {HumanoidClips::NpcWalk(female), kWalk},
                           {HumanoidClips::NpcRun(), kRun}});
    AnimatorState& limp = base.AddState(kNpcInjuredState);
    limp.BlendBy("speed", {{HumanoidClips::Idle(), 0}, {HumanoidClips::NpcInjuredWalk(), kLimp}});
    AnimatorState& actions = base.AddState(kNpcActionsState);
    std::vector<BlendMotion> poses;
    // Each pose sits at its own id, so a whole "action_id" shows one pose unmixed, while 1.5 would
    // blend poses 1 and 2.
    for (int id : {0, 1, 2, 3, HumanoidClips::kNpcSeatedAction}) poses.push_back({HumanoidClips::NpcAction(id), float(id)});
    actions.BlendBy("action_id", poses);
    // An officer seated in a car.
    AnimatorState& sit = base.AddState(kNpcSitState, HumanoidClips::NpcAction(HumanoidClips::kNpcSeatedAction));
    // Told to get out, he leaves by "getOutType"; the end hands him over as a gunman on foot, the hop (the
    // second officer's) first letting the car go.
    AnimatorState& out = base.AddState(kNpcGetOutState);
    out.BlendBy("getOutType",
                {{with_events(HumanoidClips::NpcGetOut(0), {{kNpcHandOverAt, "TriggerPolice", {}}}), 0},
                 {with_events(HumanoidClips::NpcGetOut(1),
                              {{kNpcHandOverAt - 0.01f, "Exit_Police_Car", {}}, {kNpcHandOverAt, "TriggerPolice", {}}}),
                  1}});
    // The gun layer reads "isAiming" too, so one write starts the exit here and Gun_Aim there.
    sit.AddTransition(kNpcGetOutState).When("isAiming", CM::If).Duration(0.1f);
    out.AddTransition(kNpcLocomotionState).ExitTime(1).Duration(kBlend);

    walk.AddTransition(kNpcInjuredState).When("injured", CM::If).Duration(kBlend);
    limp.AddTransition(kNpcLocomotionState).When("injured", CM::IfNot).Duration(kBlend);
    // Leaving action mode writes -1.
    actions.AddTransition(kNpcLocomotionState).When("action_id", CM::Less, -0.5f).Duration(kBlend);

    // Same windows as the strikes: "hurt_id" 0 falls between -0.5 and 0.5 and so picks Hurt_0.
    // Entry is from any state, so a hit can cut into a strike.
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
    add_fight_states(*c, base);
    return c;
}

} // namespace

AnimatorControllerPtr npc_animator_controller(bool female) {
    // The first call builds both, whichever is asked for. Later calls return the same objects, so
    // a change made to one reaches everyone who uses it.
    static const AnimatorControllerPtr man = build(false);
    static const AnimatorControllerPtr woman = build(true);
    return female ? woman : man;
}

} // namespace content
