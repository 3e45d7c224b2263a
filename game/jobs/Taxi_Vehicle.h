#pragma once
// The taxi's job component: switched on by getting in, it starts the taxi job (loading its scene the first
// time), relays the taxi points it drives into and ends the job when the player gets out.
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/jobs/Service_Vehicle.h"

class Taxi_System;

class Taxi_Vehicle : public Service_Vehicle {
public:
    engine::Ref<Taxi_System> taxi_System;
    engine::Ref<engine::Transform> riderSitPoint;

    void InitializeVehicle();
    void Start__Vehicle();
    void SetUp_ServiceVehicle(Taxi_System* taxiSystem);
    void Exit__Vehicle();

    void reflect(engine::Reflect& r) override;

protected:
    void Entered() override;
    void Reached(bool active) override;
};
