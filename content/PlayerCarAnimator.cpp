// The player's car states: one per step of getting in and out, entered at once from any state when the step is
// written to "CarStatus" while "DriveCar" is on (no blend, so each step is timed from its own start), and left
// for locomotion when "DriveCar" goes off. The jump-out has no state: the ragdoll takes the figure.
#include <string>
#include <utility>

#include "content/PlayerBuild.h"
#include "engine/anim/HumanoidClips.h"
#include "game/vehicles/PlayerCarStatus.h"

using namespace engine;

namespace content {

void add_car_states(AnimatorController& c) {
    using PT = AnimatorControllerParameterType;
    using CM = AnimatorConditionMode;
    for (const char* f : {"carType", "CarStatus", "BikeStatus"}) c.AddParameter(f, PT::Float);
    for (const char* b : {"DriveCar", "DriveBike"}) c.AddParameter(b, PT::Bool);
    AnimatorControllerLayer& base = c.layers[0];
    const std::pair<PlayerCarStatus, AnimationClipPtr> steps[] = {
        {PlayerCarStatus::Idle, HumanoidClips::Walk()},          {PlayerCarStatus::OpenDoor, HumanoidClips::CarOpenDoor()},
        {PlayerCarStatus::inCar, HumanoidClips::CarGetIn()},     {PlayerCarStatus::RollDoor, HumanoidClips::CarCloseDoor()},
        {PlayerCarStatus::Sit, HumanoidClips::CarSit()},         {PlayerCarStatus::OutCar, HumanoidClips::CarGetOut()},
        {PlayerCarStatus::CloseDoor, HumanoidClips::CarOpenDoor()}};
    for (const auto& [step, clip] : steps) {
        const std::string name = std::string(kCarStatePrefix) + std::to_string(int(step));
        AnimatorState& s = base.AddState(name, clip);
        s.AddTransition("Locomotion").When("DriveCar", CM::IfNot).Duration(0.2f);
        base.AddAnyStateTransition(name).When("DriveCar", CM::If).When("CarStatus", CM::Equals, float(step)).Duration(0);
    }
}

} // namespace content
