#pragma once
// Where a wheel touches the ground and how its tyre slips there.
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

struct WheelHit {
    Vector3 point{};          // the contact on the ground
    Vector3 normal{};         // the ground's normal there
    Vector3 forwardDir{};     // the rolling direction, in the ground's plane
    Vector3 sidewaysDir{};    // to the wheel's right, in the ground's plane
    float force = 0;          // the suspension's push, in newtons
    float forwardSlip = 0;    // positive when the tyre spins faster than the ground passes, negative when braking
    float sidewaysSlip = 0;   // the slip angle in radians, positive when sliding to the right
    Collider* collider = nullptr;
};

} // namespace engine
