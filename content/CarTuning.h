#pragma once
// The tuning strip: a car template driven headless on flat ground (and parked on a slope) to measure what a
// driver feels: top speed, acceleration, shift points, braking, when the tyres start to slide, and creep.
#include <vector>

#include "engine/core/Template.h"

namespace content {

struct CarTuningFigures {
    float topSpeed = 0;             // highest HUD speed on all four wheels in a minute of full throttle
    float headingDrift = 0;         // largest turn (degrees) off the straight line in that minute, wheel centred
    float pitch = 0;                // largest nose-up or nose-down tilt (degrees) in that minute
    int bodyTouches = 0;            // frames of that minute in which the body touched the strip
    float healthLost = 0;           // crash damage the car took in that minute
    float zeroTo100 = 0;            // seconds to HUD speed 100
    float zeroToTrue100 = 0;        // seconds to a true 100 km/h
    std::vector<float> upShifts;    // HUD speed at each up-shift from first gear
    float stopPedal = 0;            // metres from HUD 100 to a stop on the brake pedal
    float stopHandBrake = 0;        // the same on the hand brake
    float straightBrakeSlip = 0;    // largest sideways slip of a wheel while braking straight
    // Lateral g at which a wheel first slides sideways past 0.4, 0.5 and 0.6, circling at HUD 40 and 80
    // (0 when it never did).
    float slideG40[3] = {};
    float slideG80[3] = {};
    float handBrakeRearSlip = 0;    // largest rear sideways slip in a full-lock hand-brake turn from HUD 60
    float handBrakeSlideTime = 0;   // seconds the rear slid past 0.6 in it
    float standstillSpeed = 0;      // largest HUD speed over 10 s at rest with no input
    float creep = 0;                // metres a parked car slides along a 10 % slope in 10 s
};

// Runs every measurement; each on a fresh world.
CarTuningFigures measure_car(const engine::Template& car);

} // namespace content
