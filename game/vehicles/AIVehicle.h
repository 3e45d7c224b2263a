#pragma once
// What every vehicle carries: its drive status, health with the shared HUD bar, damage smoke, the one-time
// explosion that leaves a wreck, repair, paint, the drive-state mirror the HUD gauges read, and the enter, exit
// and blast event lists scene objects listen to.
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/vehicles/VehicleStatus.h"

class AIVehicle : public engine::Component {
public:
    // At or below this health the vehicle smokes and the warning icon shows.
    static constexpr float kLowHealth = 20;
    // The repair kit's place among the consumables, and the shop's item type of consumables.
    static constexpr int kRepairKit = 2;
    static constexpr int kConsumableItems = 2;

    float maxHealth = 100;
    float currentHealth = 0;
    float crashDamage = 10;                    // health cost of one heavy crash
    engine::Ref<engine::Image> healthBar;      // shared by all vehicles; first child: the warning icon
    bool once = false;                         // blown up since it was last enabled
    engine::Template Explosion;                // the explosion effect
    engine::Template dummyCar;                 // the wreck left behind
    VehicleStatus vehicleStatus = VehicleStatus::Player;
    bool hasNitro = false;
    float vehicleSpeed = 0;
    bool automaticGear = false;
    bool neutralGear = false;
    int currentGear = 0;       // 0 is reverse
    float motorRPM = 0;
    float powerShift = 0;      // nitro charge, 0 to 100
    engine::Event<> selfBlast_Trigger;
    engine::Event<> enterVehicle;
    engine::Event<> exitVehicle;
    bool vehicle_Crashed = false;
    engine::Ref<engine::Transform> smokePos;   // smoke effects are made its children
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderer;
    std::vector<engine::Color> materialList;   // paint choices
    int selectedMaterial = -1;                 // -1: a random choice at start

    void OnEnable() override { once = false; }
    void Start() override;

    // Damage; a vehicle at or below zero takes no more and blows up once. Amount 0 refreshes the HUD bar.
    void ReduceVehicle_Health(float amount, bool canDetach, bool with_Player);
    // The explosion; `isProjectile` means a projectile's blast already shows the effect and plays the sound.
    void VehicleBlast(bool withPlayer, bool isProjectile);
    // An unconditional explosion and removal, bound in scene data.
    void SelfBlast();
    // The repair button: a kit repairs, no kit opens the shop on the kit.
    void RepairVehicle();
    void Reset_VehicleHealth();
    void Rename_Tag(bool active);
    void Event_Enter_Vehicle() { enterVehicle.invoke(); }
    void Event_Exit_Vehicle() { exitVehicle.invoke(); }
    // A car the shop delivers: its seated driver goes and its controller comes on.
    void SetUp_Vehicle_To_Deliver();

    int smokeCount() const;

    void reflect(engine::Reflect& r) override;

private:
    void AddSmoke();
    void ClearSmoke();
    void SetBar(float fill, bool warning);
    bool PlayerAboard() const;
    void PlayerGoesWithIt();
    void RestoreForReuse();
};
