#pragma once
// The shop's showcase models, generated from simple shapes: one per weapon id, shop vehicle and consumable.
#include <memory>
#include <string>

#include "engine/render/MeshData.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {

// Items the generators know; others get a plain crate.
constexpr int kShopWeaponModels = 13;
constexpr int kShopVehicleModels = 4;
constexpr int kShopConsumableModels = 3;

// Centred above the origin, lying along +x (weapons) or facing +z (vehicles), in vertex colours.
std::shared_ptr<const engine::MeshData> shop_weapon_model(int id);
// Vehicle `index` of the shop as an object under `parent` on the shop's layer: the game's own cars drawn as they
// drive, and the motorbike.
engine::GameObject* shop_vehicle_object(const std::string& name, engine::Transform* parent, int index);
std::shared_ptr<const engine::MeshData> shop_consumable_model(int index);
// The round platform the vehicles stand on, from the floor up to this height.
constexpr float kShopPlatformHeight = 0.12f;
std::shared_ptr<const engine::MeshData> shop_platform_model();

} // namespace content
