#pragma once
// What getting on and off a motorbike needs from it: its controller, handle trigger, seat, seated rider, the
// driving camera's settings and the anchors for the rider's hands and feet.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/vehicles/CameraViewSetting.h"

class BikeControl_Bike;

class BikeComponents : public engine::Component {
public:
    engine::Ref<BikeControl_Bike> bikeControl;
    engine::Ref<engine::Transform> handleTrigger;   // its first child is where the player stands after getting off
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::Transform> driver;          // a seated rider, if any
    CameraViewSetting cameraViewSetting;
    engine::Ref<engine::Transform> rightHand, leftHand, rightFoot, leftFoot;
    engine::Ref<engine::Transform> myBike;

    void Start() override;
    void DriveMode_On();
    // The seated rider falls off as a ragdoll and is gone a while later.
    void KnockDriver();
    void reflect(engine::Reflect& r) override;
};
