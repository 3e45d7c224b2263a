#pragma once
// Where the shop's showroom stands: far below the city, on a layer only the shop's camera draws.
#include "engine/math/Vector3.h"

namespace content {

constexpr int kShopLayer = 30;
constexpr engine::Vector3 kShopStage{0, -500, 0};
// The vehicle models and the turntable stand here, a little behind the weapons and items.
constexpr engine::Vector3 kShopVehicleSpot{0, 0, 0.6f};
// Vehicles face the camera three-quarters on in the shop's own showcase; the turntable turns them 30° a second.
constexpr float kShopVehicleYaw = 145;
constexpr float kTurnTableSpeed = 30;

} // namespace content
