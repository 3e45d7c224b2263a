/*
 * Builds the turning vehicle display as a chain of root, turntable and model holder, so that the
 * platform and the vehicles rotate together, and hands the parts to Vehicle_Models.
 */
#include "content/Scenes.h"

#include <string>

#include "content/ShopModels.h"
#include "content/ShopStage.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/shop/TurnTable.h"
#include "game/shop/Vehicle_Models.h"

using namespace engine;

namespace content {

void build_shop_vehicles_scene() {
    GameObject* root = GameObject::Create("Vehicle_Models");
    root->transform()->set_position(kShopStage + kShopVehicleSpot);
    auto* models = root->AddComponent<Vehicle_Models>();

    GameObject* table = GameObject::Create("TurnTable", root->transform());
    table->transform()->set_localRotation(Quaternion::Euler(0, kShopVehicleYaw, 0));
    table->AddComponent<TurnTable>()->rotate = {0, kTurnTableSpeed, 0};
    // The platform is drawn by the models' own object, so it goes with them when another category is shown.
    GameObject* shown = GameObject::Create("VehiclesModels", table->transform());
    shown->layer = kShopLayer;
    shown->AddComponent<MeshRenderer>()->mesh = shop_platform_model();
    // The platform is a component of the holder, not a child, so child i is vehicle i.
    for (int i = 0; i < kShopVehicleModels; ++i) {
        GameObject* m = shop_vehicle_object("Vehicle_" + std::to_string(i), shown->transform(), i);
        m->transform()->set_localPosition({0, kShopPlatformHeight, 0});
        m->SetActive(false);
    }
    models->VehiclesModels = shown->transform();
    models->turnTable = table;
    // The models are switched off one by one too, so enabling the table alone shows just the
    // platform.
    table->SetActive(false);
}

} // namespace content
