/*
 * Holds compile-time colour constants, each four floats from 0 to 1: red, green, blue, then
 * opacity.
 */
#pragma once
// The colours the world is drawn in: dark roads, lighter sidewalks, sand, grass and hills.
#include "engine/math/Color.h"

namespace world::palette {

constexpr engine::Color kRoad{0.16f, 0.16f, 0.18f, 1};
constexpr engine::Color kSidewalk{0.60f, 0.59f, 0.56f, 1};
constexpr engine::Color kLot{0.46f, 0.44f, 0.41f, 1};
constexpr engine::Color kGrass{0.29f, 0.55f, 0.24f, 1};
constexpr engine::Color kTrunk{0.36f, 0.25f, 0.15f, 1};
constexpr engine::Color kCrown{0.18f, 0.42f, 0.17f, 1};
constexpr engine::Color kGround{0.38f, 0.47f, 0.29f, 1};
constexpr engine::Color kSand{0.82f, 0.74f, 0.53f, 1};
constexpr engine::Color kSeabed{0.44f, 0.41f, 0.33f, 1};
// The one colour here whose fourth value is below 1: 0.78 leaves the water partly see-through.
constexpr engine::Color kWater{0.12f, 0.36f, 0.56f, 0.78f};
constexpr engine::Color kHill{0.33f, 0.44f, 0.25f, 1};
constexpr engine::Color kBridge{0.52f, 0.50f, 0.48f, 1};

// The length comes from the entries, so code that picks a facade should take its bound from the
// array instead of repeating the number.
constexpr engine::Color kFacades[] = {
    {0.78f, 0.74f, 0.66f, 1}, {0.62f, 0.66f, 0.72f, 1}, {0.70f, 0.52f, 0.42f, 1}, {0.55f, 0.58f, 0.55f, 1},
    {0.83f, 0.80f, 0.74f, 1}, {0.45f, 0.50f, 0.60f, 1}, {0.74f, 0.63f, 0.48f, 1}, {0.60f, 0.45f, 0.40f, 1},
};

} // namespace world::palette
