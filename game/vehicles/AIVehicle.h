#pragma once
// What every vehicle carries: its drive status, health and one-time explosion, and the drive-state mirror the
// HUD gauges read (speed, gearbox, engine speed and nitro charge).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "game/vehicles/VehicleStatus.h"

class AIVehicle : public engine::Component {
public:
    float maxHealth = 100;
    float currentHealth = 0;
    float crashDamage = 10;                    // health cost of one heavy crash
    bool once = false;                         // blown up since it was last enabled
    engine::Template Explosion;                // the explosion effect
    VehicleStatus vehicleStatus = VehicleStatus::Player;
    bool hasNitro = false;
    float vehicleSpeed = 0;
    bool automaticGear = false;
    bool neutralGear = false;
    int currentGear = 0;       // 0 is reverse
    float motorRPM = 0;
    float powerShift = 0;      // nitro charge, 0 to 100

    void OnEnable() override { once = false; }
    void Start() override { currentHealth = maxHealth; }

    // Damage; a vehicle at or below zero takes no more and blows up once.
    void ReduceVehicle_Health(float amount, bool canDetach, bool with_Player);
    // The explosion; `isProjectile` means a projectile's blast already shows the effect and plays the sound.
    void VehicleBlast(bool withPlayer, bool isProjectile);

    void reflect(engine::Reflect& r) override {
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
        r.method("ReduceVehicle_Health", &AIVehicle::ReduceVehicle_Health);
        r.method("VehicleBlast", &AIVehicle::VehicleBlast);
    }
};
