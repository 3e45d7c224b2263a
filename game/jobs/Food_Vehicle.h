#pragma once
// The food vehicle's job component: switched on by getting in, it starts the food job (loading its scene the
// first time), relays the job points it drives into and ends the job when the player gets out.
#include "engine/core/Reflect.h"
#include "game/jobs/Service_Vehicle.h"

class Food_Delivery_System;

class Food_Vehicle : public Service_Vehicle {
public:
    engine::Ref<Food_Delivery_System> foodDelivery_System;

    void InitializeVehicle();
    void Start__Vehicle();
    void SetUp_ServiceVehicle(Food_Delivery_System* system);
    void Exit__Vehicle();

    void reflect(engine::Reflect& r) override;

protected:
    void Entered() override;
    void Reached(bool active) override;
};
