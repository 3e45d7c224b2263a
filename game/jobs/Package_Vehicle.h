#pragma once
// The delivery truck's job component: as the food vehicle's, and it hands the truck's package holder (one
// inactive model per package type) to the package job.
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/jobs/Service_Vehicle.h"

class Package_Delivery_System;

class Package_Vehicle : public Service_Vehicle {
public:
    engine::Ref<Package_Delivery_System> packageDelivery_System;
    engine::Ref<engine::Transform> PackageParent;

    void InitializeVehicle();
    void Start__Vehicle();
    void SetUp_ServiceVehicle(Package_Delivery_System* system);
    void Exit__Vehicle();

    void reflect(engine::Reflect& r) override;

protected:
    void Entered() override;
    void Reached(bool active) override;
};
