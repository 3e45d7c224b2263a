// The player's fighting states: the punch combo, the melee weapon's swings and the slap on the base layer (the
// attack states carry the fight hook), and on an upper-body layer the gun holds, shots, throw and reload (the
// reload state carries the reload hook). The combat controller sets the upper-body layer's weight by mode.
#include "content/PlayerBuild.h"

#include "engine/anim/CombatClips.h"
#include "game/combat/P_Reload_Statemachine.h"
#include "game/combat/Player_Fight_StateMachine.h"

using namespace engine;

namespace content {

namespace {

using CM = AnimatorConditionMode;
using B = HumanBodyBones;

constexpr float kAttackBlend = 0.1f;
// A combo's next blow may start once this much of the current one has played.
constexpr float kComboWindow = 0.55f;

// Each blow returns to Locomotion by itself at 95% of its clip, so an attack that isn't chained
// can't leave the player stuck in it.
AnimatorState& attack(AnimatorControllerLayer& base, const char* name, AnimationClipPtr clip) {
    AnimatorState& s = base.AddState(name, std::move(clip));
    s.AddStateMachineBehaviour<Player_Fight_StateMachine>();
    s.AddTransition("Locomotion").ExitTime(0.95f).Duration(0.15f);
    return s;
}

// The window opens at 0.55, before the return at 0.95: in a clip of 1 second, a combo press can
// lead on to the next blow from 0.55 s until the state goes back to Locomotion.
void chain(AnimatorState& from, const char* next) {
    from.AddTransition(next).When("combo", CM::If).ExitTime(kComboWindow).Duration(kAttackBlend);
}

} // namespace

// Expects a controller that already has a base layer with at least one state, a Locomotion state
// for the attacks to return to, and the "combo" parameter, which isn't added here.
void add_combat_states(AnimatorController& c) {
    using PT = AnimatorControllerParameterType;
    for (const char* b : {"isShooting", "canSlap"}) c.AddParameter(b, PT::Bool);
    c.AddParameter("reload", PT::Trigger);
    // Starts at 11, above the gun ids 0 to 10 that build_player_combat accepts. As it is over 0.5,
    // the upper body settles in RifleHold until an id is set.
    c.AddParameter("ID_Weapon", PT::Float, 11);
    c.AddParameter("fightMode", PT::Float);
    c.AddParameter("idleMode", PT::Float);

    AnimatorControllerLayer& base = c.layers.front();
    AnimatorState* move = &base.states.front();
    for (AnimatorState& s : base.states)
        if (s.name == "Locomotion") move = &s;
    // p1, p2, m1 and move are kept while more states are added, so the layer's states must live in
    // a container that doesn't move its elements as it grows.
    AnimatorState& p1 = attack(base, "Punch_1", CombatClips::Punch(1));
    AnimatorState& p2 = attack(base, "Punch_2", CombatClips::Punch(2));
    attack(base, "Punch_3", CombatClips::Punch(3));
    AnimatorState& m1 = attack(base, "Mele_1", CombatClips::MeleSwing(1));
    attack(base, "Mele_2", CombatClips::MeleSwing(2));
    attack(base, "Slap", CombatClips::Slap());
    chain(p1, "Punch_2");
    chain(p2, "Punch_3");
    chain(m1, "Mele_2");
    // canSlap separates the slap from the other two openings, and fightMode separates those: below
    // 0.5 punches, between 0.5 and 1.5 swings the melee weapon. At 2 neither applies, so a combo
    // press starts no punch or swing.
    move->AddTransition("Slap").When("combo", CM::If).When("canSlap", CM::If).Duration(kAttackBlend);
    move->AddTransition("Punch_1")
        .When("combo", CM::If)
        .When("canSlap", CM::IfNot)
        .When("fightMode", CM::Less, 0.5f)
        .Duration(kAttackBlend);
    move->AddTransition("Mele_1")
        .When("combo", CM::If)
        .When("canSlap", CM::IfNot)
        .When("fightMode", CM::Greater, 0.5f)
        .When("fightMode", CM::Less, 1.5f)
        .Duration(kAttackBlend);

    AnimatorControllerLayer& upper = c.AddLayer("UpperBody", 0);
    // Entries not listed stay false, so legs and head go on following the base layer while the
    // arms hold a weapon.
    std::array<bool, kHumanBoneCount> arms{};
    for (B b : {B::Spine, B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, B::RightUpperArm, B::RightLowerArm, B::RightHand})
        arms[size_t(b)] = true;
    upper.mask = arms;
    AnimatorState& pistol = upper.AddState("PistolHold", CombatClips::PistolHold());
    AnimatorState& rifle = upper.AddState("RifleHold", CombatClips::RifleHold());
    AnimatorState& fire = upper.AddState("Fire", CombatClips::Fire());
    AnimatorState& launcher = upper.AddState("FireLauncher", CombatClips::FireLauncher());
    AnimatorState& toss = upper.AddState("Throw", CombatClips::Throw());
    AnimatorState& reload = upper.AddState("Reload", CombatClips::Reload());
    reload.AddStateMachineBehaviour<P_Reload_Statemachine>();
    // Id 0 takes the pistol hold and ids from 1 up the rifle hold; 0.5 is just a dividing line
    // between whole numbers.
    pistol.AddTransition("RifleHold").When("ID_Weapon", CM::Greater, 0.5f).Duration(0.2f);
    rifle.AddTransition("PistolHold").When("ID_Weapon", CM::Less, 0.5f).Duration(0.2f);
    for (AnimatorState* hold : {&pistol, &rifle}) {
        // Ids 2 and 5 have shots of their own and the plain Fire excludes both, so exactly one of
        // the three matches any whole id. A new special weapon needs its own transition and
        // another exclusion on Fire.
        hold->AddTransition("FireLauncher").When("isShooting", CM::If).When("ID_Weapon", CM::Equals, 2).Duration(0.05f);
        hold->AddTransition("Throw").When("isShooting", CM::If).When("ID_Weapon", CM::Equals, 5).Duration(0.1f);
        hold->AddTransition("Fire")
            .When("isShooting", CM::If)
            .When("ID_Weapon", CM::NotEqual, 2)
            .When("ID_Weapon", CM::NotEqual, 5)
            .Duration(0.05f);
    }
    // Fire has no exit time: it lasts as long as isShooting stays set, then returns to the hold
    // that suits the weapon.
    fire.AddTransition("PistolHold").When("isShooting", CM::IfNot).When("ID_Weapon", CM::Less, 0.5f).Duration(0.1f);
    fire.AddTransition("RifleHold").When("isShooting", CM::IfNot).When("ID_Weapon", CM::Greater, 0.5f).Duration(0.1f);
    // These play nearly to the end, 98%, whether or not isShooting is still set, so letting go
    // early doesn't cut off a throw or a reload.
    for (AnimatorState* once : {&launcher, &toss, &reload}) {
        once->AddTransition("PistolHold").When("ID_Weapon", CM::Less, 0.5f).ExitTime(0.98f).Duration(0.1f);
        once->AddTransition("RifleHold").When("ID_Weapon", CM::Greater, 0.5f).ExitTime(0.98f).Duration(0.1f);
    }
    // Starting from any state lets a reload break into a shot as well as a hold. The parameter is
    // a trigger, so one request gives one reload.
    upper.AddAnyStateTransition("Reload").When("reload", CM::If).Duration(0.1f);
}

} // namespace content
