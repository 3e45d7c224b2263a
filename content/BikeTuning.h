#pragma once
// The tuning strip for the player's motorbike: the template ridden headless on flat ground to measure what a
// rider feels: top speed, acceleration, braking, the lean at full lock, the nitro's wheelie and how long it
// lasts, the frame through a slalom, and how hard a hit must be to end the ride.
#include "engine/core/Template.h"

namespace content {

struct BikeTuningFigures {
    float topSpeed = 0;        // highest HUD speed in a minute of full throttle
    float zeroTo100 = 0;       // seconds to HUD speed 100 (0 when never reached)
    float stopFrom100 = 0;     // metres from HUD 100 to a stop on the brake pedal
    float leanAtFullLock = 0;  // the visual body's lean (degrees, right negative) at full right lock above 100
    float wheelieMax = 0;      // highest wheelie (degrees) while the nitro burns
    float wheelieRateAt100 = 0;   // degrees a second the wheelie first grows at about 100
    float nitroSeconds = 0;    // how long one full nitro burns
    float slalomRoll = 0;      // largest roll (degrees) of the upright frame through a slalom at HUD 60
    float crashSpeed = 0;      // lowest HUD speed of a head-on hit on a wall that ends the ride (0: none to 120)
    float heavyHitSpeed = 0;   // lowest that counts as a heavy hit
};

BikeTuningFigures measure_bike(const engine::Template& bike);

} // namespace content
