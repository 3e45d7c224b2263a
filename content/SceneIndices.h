#pragma once
// Build indices of the frame's scenes.
namespace content {
constexpr int kHomeScene = 0;
constexpr int kShopScene = 1;
constexpr int kSettingsScene = 2;
constexpr int kGameScene = 3;
// The taxi job's system and points, loaded over the game scene by name.
constexpr int kTaxiSystemScene = 20;
// The food and package jobs' systems and points.
constexpr int kFoodDeliveryScene = 21;
constexpr int kPackageDeliveryScene = 22;
// The contract templates, loaded over the game scene by name when the first contract starts.
constexpr int kMissionsScene = 23;
// The shop's vehicle turntable, loaded over the shop.
constexpr int kShopVehiclesScene = 24;
} // namespace content
