#include "game/vehicles/AIVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/frame/SoundManager.h"

using namespace engine;

void AIVehicle::ReduceVehicle_Health(float amount, bool /*canDetach*/, bool with_Player) {
    if (currentHealth <= 0) return;
    currentHealth -= amount;
    if (currentHealth <= 0) {
        VehicleBlast(with_Player || vehicleStatus == VehicleStatus::Player, false);
        return;
    }
}

void AIVehicle::VehicleBlast(bool /*withPlayer*/, bool isProjectile) {
    if (once) return;
    once = true;
    if (!isProjectile) {
        if (Explosion) Instantiate(Explosion, transform()->position(), Quaternion::identity());
        if (SoundManager::Instance) SoundManager::Instance->PlaySFX_player(SoundManager::Instance->Explosion_Grenade, 1);
    }
}
