#pragma once
// The one seeded random source of the whole game.
#include <cstdint>
#include <random>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // [0, 1]
    static float value();
    // Inclusive of both ends.
    static float Range(float min, float max);
    // Max exclusive; returns min when max <= min.
    static int Range(int min, int max);
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static std::mt19937& engine();
};

} // namespace engine
