#pragma once
// The one seeded random source of the whole game.
#include <cstdint>
#include <random>
#include <string_view>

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

    // A stream of its own, from the same seed, for a consumer whose number of draws depends on stored state or
    // timing (the music shuffle): its draws then never move what the shared source gives the game.
    static std::mt19937& stream(std::string_view name);
    static int Range(std::mt19937& rng, int min, int max);
};

} // namespace engine
