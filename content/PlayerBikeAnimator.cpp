// The player's motorbike states: getting on when "BikeStatus" 1 is written while "DriveBike" is on, riding once
// it reads 2 (a blend by "speed" from the foot-down stop to both feet up, leaning by "right", standing on the
// rests while not "grounded"), getting off at 3. The jump-off has no state of its own: "Bike_Null" hands the
// figure back to locomotion, or to the ragdoll. The end of getting on and the start of getting off switch the
// rider's hand and foot placement on and off.
#include <memory>
#include <string_view>

#include "content/PlayerBuild.h"
#include "engine/anim/HumanoidClips.h"
#include "game/vehicles/PlayerBikeStatus.h"

using namespace engine;

namespace content {

namespace {

// A shared clip with one event that calls `fn` on the animated object at `at`.
AnimationClipPtr with_event(const AnimationClipPtr& clip, float at, const char* fn) {
    auto c = std::make_shared<AnimationClip>(*clip);
    c->events.push_back(AnimationEvent{at, fn, {}});
    return c;
}

// Above this the rider's feet are up on the rests.
constexpr float kRideSpeed = 4;
// "right" beyond this leans the rider into the curve; back inside the smaller one he sits up.
constexpr float kLeanIn = 0.3f, kLeanOut = 0.2f;

} // namespace

void add_bike_states(AnimatorController& c) {
    using PT = AnimatorControllerParameterType;
    using CM = AnimatorConditionMode;
    c.AddParameter("speed", PT::Float);
    c.AddParameter("right", PT::Float);
    c.AddParameter("grounded", PT::Bool, 1);
    AnimatorControllerLayer& base = c.layers[0];
    const float on = float(PlayerBikeStatus::GettingOn), sit = float(PlayerBikeStatus::Sit),
                off = float(PlayerBikeStatus::GettingOff);

    base.AddState(kBikeGetOnState, with_event(HumanoidClips::BikeGetOn(), 0.95f, "DriveMode_On"))
        .AddTransition(kBikeRideState).When("BikeStatus", CM::Equals, sit).Duration(0);
    base.AddAnyStateTransition(kBikeGetOnState).When("DriveBike", CM::If).When("BikeStatus", CM::Equals, on).Duration(0);

    AnimatorState& ride = base.AddState(kBikeRideState);
    ride.BlendBy("speed", {{HumanoidClips::BikeStop(), 0}, {HumanoidClips::BikeRide(), kRideSpeed}});
    AnimatorState& leanRight = base.AddState("Bike_LeanRight", HumanoidClips::BikeLean(true));
    AnimatorState& leanLeft = base.AddState("Bike_LeanLeft", HumanoidClips::BikeLean(false));
    AnimatorState& air = base.AddState("Bike_Air", HumanoidClips::BikeAir());
    ride.AddTransition("Bike_LeanRight").When("right", CM::Greater, kLeanIn).Duration(0.25f);
    ride.AddTransition("Bike_LeanLeft").When("right", CM::Less, -kLeanIn).Duration(0.25f);
    leanRight.AddTransition(kBikeRideState).When("right", CM::Less, kLeanOut).Duration(0.25f);
    leanLeft.AddTransition(kBikeRideState).When("right", CM::Greater, -kLeanOut).Duration(0.25f);
    for (AnimatorState* s : {&ride, &leanRight, &leanLeft}) {
        s->AddTransition("Bike_Air").When("grounded", CM::IfNot).Duration(0.15f);
        s->AddTransition("Locomotion").When("DriveBike", CM::IfNot).Duration(0.2f);
    }
    air.AddTransition(kBikeRideState).When("grounded", CM::If).Duration(0.15f);
    air.AddTransition("Locomotion").When("DriveBike", CM::IfNot).Duration(0.2f);

    base.AddState(kBikeGetOffState, with_event(HumanoidClips::BikeGetOff(), 0.02f, "DriveMode_Off"))
        .AddTransition("Locomotion").When("DriveBike", CM::IfNot).ExitTime(0.9f).Duration(0.2f);
    base.AddAnyStateTransition(kBikeGetOffState).When("DriveBike", CM::If).When("BikeStatus", CM::Equals, off).Duration(0);

    base.AddState(kBikeNullState, HumanoidClips::Idle()).AddTransition("Locomotion").ExitTime(0.2f).Duration(0.2f);
}

} // namespace content
