// The player's animator controller. Locomotion states blend idle to sprint by "Speed"; the locomotion states
// carry the footstep behaviour; swimming strokes raise their own events from the clips; the stand-ups are
// played by the ragdoll.
#include "content/PlayerBuild.h"

#include "content/PlayerRagdoll.h"
#include "engine/anim/HumanoidClips.h"
#include "game/player/P_Locomotion_StateMachine.h"

using namespace engine;

namespace content {

// Builds the player's one controller on the first call and returns that same object afterwards.
// Transitions name their targets as strings, so a renamed state must be renamed in each transition
// to it, including those in the add_ functions called at the end.
AnimatorControllerPtr player_animator_controller() {
    static AnimatorControllerPtr shared = [] {
        using PT = AnimatorControllerParameterType;
        using CM = AnimatorConditionMode;
        auto c = std::make_shared<AnimatorController>();
        c->name = "Player";
        for (const char* f : {"inputX", "inputY", "Speed", "MotionSpeed"}) c->AddParameter(f, PT::Float);
        // Starts true, so the player does not begin as airborne before the first ground check.
        c->AddParameter("Grounded", PT::Bool, 1);
        for (const char* b : {"Jump", "FreeFall", "isCrouching", "isAiming", "isStrafing", "isSwimming", "canRagdoll"})
            c->AddParameter(b, PT::Bool);
        // What a hit sets and reads; the hurt and fight states that use them come with the fighting animations.
        c->AddParameter("ID_Hurt", PT::Float);
        for (const char* t : {"hurt", "combo"}) c->AddParameter(t, PT::Trigger);
        for (const char* b : {"isFighting", "isHurting"}) c->AddParameter(b, PT::Bool);

        AnimatorControllerLayer& base = c->AddLayer("Base Layer");
        base.iKPass = true;
        AnimatorState& move = base.AddState("Locomotion");
        // Each clip plays alone at its own speed and is mixed in between: a "Speed" of 3.5 lies
        // between 2 and 5.335, so walk and run are blended.
        move.BlendBy("Speed", {{HumanoidClips::Idle(), 0}, {HumanoidClips::Walk(), 2},
                               {HumanoidClips::Run(), 5.335f}, {HumanoidClips::Sprint(), 12}});
        move.AddStateMachineBehaviour<P_Locomotion_StateMachine>();
        AnimatorState& crouch = base.AddState("Crouch");
        crouch.BlendBy("Speed", {{HumanoidClips::Crouch(), 0}, {HumanoidClips::CrouchWalk(), 2}});
        crouch.AddStateMachineBehaviour<P_Locomotion_StateMachine>();
        AnimatorState& jump = base.AddState("JumpStart", HumanoidClips::Jump());
        AnimatorState& air = base.AddState("InAir", HumanoidClips::Fall());
        // The same clip as InAir, in a state of its own so that it can run at double speed.
        AnimatorState& longFall = base.AddState("FreeFall_Ragdoll", HumanoidClips::Fall());
        longFall.speed = 2;   // flailing
        AnimatorState& land = base.AddState("JumpLand", HumanoidClips::Land());
        AnimatorState& swim = base.AddState("Swimming");
        swim.BlendBy("Speed", {{HumanoidClips::SwimIdle(), 0}, {HumanoidClips::Swim(), 2}});
        base.AddState("Wade", HumanoidClips::Wade());
        // Getting up after the ragdoll, which plays one of these from its start.
        for (auto [name, clip] : {std::pair{kStandUpFaceUpState, HumanoidClips::StandUpFaceUp()},
                                  std::pair{kStandUpFaceDownState, HumanoidClips::StandUpFaceDown()}})
            base.AddState(name, clip).AddTransition("Locomotion").ExitTime(0.95f).Duration(0.15f);

        // Entered from any state, so water can interrupt a jump, a fall or a stand-up.
        base.AddAnyStateTransition("Swimming").When("isSwimming", CM::If).Duration(0.3f);
        swim.AddTransition("Locomotion").When("isSwimming", CM::IfNot).Duration(0.3f);
        // Falling without a jump skips JumpStart and goes straight to InAir. It takes both flags,
        // so losing the ground for a moment without "FreeFall" leaves the ground state playing.
        for (AnimatorState* ground : {&move, &crouch}) {
            ground->AddTransition("JumpStart").When("Jump", CM::If).Duration(0.1f);
            ground->AddTransition("InAir").When("FreeFall", CM::If).When("Grounded", CM::IfNot).Duration(0.2f);
        }
        move.AddTransition("Crouch").When("isCrouching", CM::If).Duration(0.2f);
        crouch.AddTransition("Locomotion").When("isCrouching", CM::IfNot).Duration(0.2f);
        jump.AddTransition("InAir").ExitTime(0.9f).Duration(0.1f);
        // The ground may still be reported at take-off; waiting for half the clip keeps that from
        // ending the jump at once.
        jump.AddTransition("JumpLand").When("Grounded", CM::If).ExitTime(0.5f).Duration(0.1f);
        air.AddTransition("FreeFall_Ragdoll").When("canRagdoll", CM::If).Duration(0.3f);
        air.AddTransition("JumpLand").When("Grounded", CM::If).Duration(0.1f);
        longFall.AddTransition("JumpLand").When("Grounded", CM::If).Duration(0.1f);
        land.AddTransition("Locomotion").ExitTime(0.8f).Duration(0.15f);
        // These come last because they build on what is here: the car and bike states go into
        // layer 0 and return to "Locomotion". The bike states must follow the car states, which
        // declare the "DriveBike" and "BikeStatus" they test.
        add_combat_states(*c);
        add_car_states(*c);
        add_bike_states(*c);
        return AnimatorControllerPtr(c);
    }();
    return shared;
}

} // namespace content
