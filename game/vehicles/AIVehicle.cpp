/*
 * ReduceVehicle_Health lowers the health, adds smoke, updates the shared bar and hands over to
 * VehicleBlast once nothing is left. The blast runs once per enabling, since OnEnable clears the
 * `once` latch, and ends in one of three ways: a traffic car is restored and respawned, a police
 * car on the chase likewise, and another vehicle is destroyed. A player parented under the vehicle
 * is taken out before that. SelfBlast goes past both health and latch. Repair works the other way,
 * putting back health, bar and detached parts and removing the smoke.
 */
#include "game/vehicles/AIVehicle.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/SoundManager.h"
#include "game/player/DriveVehicle.h"
#include "game/player/Player_Health.h"
#include "game/police/Police_Car.h"
#include "game/population/AIManager.h"
#include "game/traffic/TrafficCar.h"
#include "game/vehicles/CarComponents.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

void AIVehicle::Start() {
    if (AIManager::Instance) healthBar = AIManager::Instance->vehicleHealth_Bar;
    currentHealth = maxHealth;
    if (meshRenderer.empty() || materialList.empty()) return;
    // Valid choices run from 0 to count - 1: with 4 colours a stored 4 is reported, becomes -1 and
    // so falls into the random pick below.
    const int count = int(materialList.size());
    if (selectedMaterial >= count) {
        Log::warning("Paint " + std::to_string(selectedMaterial) + " of " + gameObject()->name +
                     " is not among its " + std::to_string(count) + " colours; painting at random");
        selectedMaterial = -1;
    }
    // The pick is written back before the loop, so all renderers of one vehicle get the same
    // colour.
    if (selectedMaterial < 0) selectedMaterial = Random::Range(0, count);
    for (auto& r : meshRenderer)
        if (r) r->color = materialList[size_t(selectedMaterial)];
}

int AIVehicle::smokeCount() const { return smokePos ? smokePos->childCount() : 0; }

// Each call adds one more child under smokePos, so repeated damage at low health thickens the
// smoke, and smokeCount reads the number of effects.
void AIVehicle::AddSmoke() {
    AIManager* ai = AIManager::Instance.get();
    if (!smokePos || !ai || !ai->Vehicle_Smoke_Effect) return;
    Instantiate(ai->Vehicle_Smoke_Effect, smokePos->position(), smokePos->rotation(), smokePos.get());
}

void AIVehicle::ClearSmoke() {
    if (!smokePos) return;
    // Unparented at once, so a count right after the repair reads none.
    while (smokePos->childCount() > 0) {
        // Index 0 is taken every time because unparenting shortens the child list; that is also
        // what ends the loop.
        Transform* s = smokePos->GetChild(0);
        s->SetParent(nullptr);
        Destroy(s->gameObject());
    }
}

// The colour slides from green to red as the bar empties: a fill of 0.25 gives red 0.75 and green
// 0.25. Only the colour uses the clamped value.
void AIVehicle::SetBar(float fill, bool warning) {
    if (!healthBar) return;
    healthBar->fillAmount = fill;
    const float f = Mathf::Clamp01(fill);
    healthBar->color = Color{1 - f, f, 0, 1};
    if (healthBar->transform()->childCount() > 0) healthBar->transform()->GetChild(0)->gameObject()->SetActive(warning);
}

// For example, a player's vehicle with maxHealth 100 and 25 left that takes 10 drops to 15: it
// gains a smoke effect, and the bar shows 0.15 with the warning icon on.
void AIVehicle::ReduceVehicle_Health(float amount, bool canDetach, bool with_Player) {
    if (currentHealth <= 0) return;
    currentHealth -= amount;
    if (currentHealth <= 0) {
        VehicleBlast(with_Player || vehicleStatus == VehicleStatus::Player, false);
        return;
    }
    // A refresh adds smoke only to a vehicle not smoking yet; the refresh runs every frame of a get-in.
    if (currentHealth <= kLowHealth && (amount != 0 || smokeCount() == 0)) AddSmoke();
    // Damage to a vehicle the player is not driving stops here, so it neither overwrites the
    // shared bar nor detaches parts. Amount 0 passes for any status, which lets the bar show a
    // vehicle still being entered.
    if (amount != 0 && vehicleStatus != VehicleStatus::Player) return;
    SetBar(currentHealth / maxHealth, currentHealth <= kLowHealth);
    if (canDetach)
        if (auto* vc = GetComponent<VehicleControl>()) vc->ActivateRandomDetach(transform());
}

// The player sits under the vehicle from the first step of getting in; he leaves it before it goes.
void AIVehicle::PlayerGoesWithIt() {
    // The parent check has to come last, because it looks at where the two calls before it left
    // the player.
    AIManager* ai = AIManager::Instance.get();
    Transform* player = ai ? ai->player.get() : nullptr;
    if (!player) return;
    if (auto* drive = player->gameObject()->GetComponent<DriveVehicle>()) drive->DrivingOff();
    if (auto* health = player->gameObject()->GetComponent<Player_Health>()) health->BlastDie();
    // A player still under the vehicle (no health component to unparent him) must not go with it.
    if (player->IsChildOf(transform())) player->SetParent(nullptr);
}

// Asks the hierarchy rather than vehicleStatus, so it is also true while the player is still
// getting in.
bool AIVehicle::PlayerAboard() const {
    AIManager* ai = AIManager::Instance.get();
    return ai && ai->player && ai->player->IsChildOf(transform());
}

// Unlike Reset_VehicleHealth this spends no repair kit and leaves the shared bar alone.
void AIVehicle::RestoreForReuse() {
    currentHealth = maxHealth;
    ClearSmoke();
    if (auto* vc = GetComponent<VehicleControl>()) vc->Reset_DetachObjects();
}

void AIVehicle::VehicleBlast(bool withPlayer, bool isProjectile) {
    // The latch is set before anything else, so a listener or a call further down that asks for
    // another blast ends here.
    if (once) return;
    once = true;
    if (!withPlayer && AIManager::Instance) AIManager::Instance->SetWanted();
    if (PlayerAboard() || (withPlayer && vehicleStatus == VehicleStatus::Player)) PlayerGoesWithIt();
    if (!isProjectile) {
        if (Explosion) Instantiate(Explosion, transform()->position(), Quaternion::identity());
        if (SoundManager::Instance) SoundManager::Instance->PlaySFX_player(SoundManager::Instance->Explosion_Grenade, 1);
    }
    if (dummyCar) Instantiate(dummyCar, transform()->position(), transform()->rotation());
    selfBlast_Trigger.invoke();
    // Health and parts are put back before the car is switched off and respawned, and the return
    // keeps it from the Destroy at the end. A vehicle whose TrafficCar is disabled goes on to the
    // next cases.
    if (auto* traffic = GetComponent<TrafficCar>(); traffic && traffic->enabled) {
        RestoreForReuse();
        gameObject()->SetActive(false);
        traffic->Respawn_TrafficCar();
        return;
    }
    // A police car still on the chase comes back; one parked after its officers left is gone for good.
    if (auto* police = GetComponent<Police_Car>(); police && police->enabled && !police->parked) {
        RestoreForReuse();
        police->ReSpawnPolice_Car();
        return;
    }
    Destroy(gameObject());
}

void AIVehicle::SelfBlast() {
    if (vehicleStatus == VehicleStatus::Player || PlayerAboard()) PlayerGoesWithIt();
    if (Explosion) Instantiate(Explosion, transform()->position(), Quaternion::identity());
    if (dummyCar) Instantiate(dummyCar, transform()->position(), Quaternion::identity());
    selfBlast_Trigger.invoke();
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX_player(SoundManager::Instance->Explosion_Grenade, 1);
    Destroy(gameObject());
}

void AIVehicle::RepairVehicle() {
    Player_Stats* stats = Player_Stats::Instance.get();
    if (!stats) return;
    // A MISC list too short to hold the kit's place counts as having no kit.
    const bool noKit = size_t(kRepairKit) >= stats->MISC.size() || stats->MISC[size_t(kRepairKit)].itemCount <= 0;
    if (noKit) {
        stats->Open_ShopSpecificItem(kConsumableItems, kRepairKit);
        return;
    }
    Reset_VehicleHealth();
}

// A vehicle at full health returns before Use_MISC, so no kit is spent on it. Whether a kit is
// there is checked in RepairVehicle, not here.
void AIVehicle::Reset_VehicleHealth() {
    if (currentHealth >= maxHealth) return;
    currentHealth = maxHealth;
    SetBar(1, false);
    if (Player_Stats::Instance) Player_Stats::Instance->Use_MISC(kRepairKit);
    ClearSmoke();
    if (auto* vc = GetComponent<VehicleControl>()) vc->Reset_DetachObjects();
}

// While a vehicle is tagged "Player", a bike's OnCollisionEnter ignores contacts with it.
void AIVehicle::Rename_Tag(bool active) { gameObject()->tag = active ? "Vehicle" : "Player"; }

void AIVehicle::SetUp_Vehicle_To_Deliver() {
    auto* cc = GetComponent<CarComponents>();
    if (!cc) return;
    cc->Destroy_Driver();
    if (auto* vc = GetComponent<VehicleControl>()) vc->enabled = true;
}

void AIVehicle::reflect(Reflect& r) {
    r.field("maxHealth", maxHealth);
    r.field("currentHealth", currentHealth);
    r.field("crashDamage", crashDamage);
    r.field("once", once);
    r.field("vehicleStatus", vehicleStatus);
    r.field("hasNitro", hasNitro);
    r.field("vehicleSpeed", vehicleSpeed);
    r.field("automaticGear", automaticGear);
    r.field("neutralGear", neutralGear);
    r.field("currentGear", currentGear);
    r.field("motorRPM", motorRPM);
    r.field("powerShift", powerShift);
    r.field("vehicle_Crashed", vehicle_Crashed);
    r.field("selectedMaterial", selectedMaterial);
    r.method("ReduceVehicle_Health", &AIVehicle::ReduceVehicle_Health);
    r.method("VehicleBlast", &AIVehicle::VehicleBlast);
    r.method("SelfBlast", &AIVehicle::SelfBlast);
    r.method("RepairVehicle", &AIVehicle::RepairVehicle);
    r.method("Reset_VehicleHealth", &AIVehicle::Reset_VehicleHealth);
    r.method("Rename_Tag", &AIVehicle::Rename_Tag);
    r.method("Event_Enter_Vehicle", &AIVehicle::Event_Enter_Vehicle);
    r.method("Event_Exit_Vehicle", &AIVehicle::Event_Exit_Vehicle);
    r.method("SetUp_Vehicle_To_Deliver", &AIVehicle::SetUp_Vehicle_To_Deliver);
    r.property("smokeCount", [this] { return smokeCount(); });
}
