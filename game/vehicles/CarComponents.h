#pragma once
// A car's entry points, door, seat, seated driver and camera settings; hands a traffic car over to the player.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/vehicles/CameraViewSetting.h"

class TrafficCar;
class VehicleControl;

class CarComponents : public engine::Component {
public:
    // The get-in animation set of a car without a door to open or close.
    static constexpr float kNoDoorCar = 3;

    float carType = 0;
    float driver_carType = 0;
    engine::Ref<TrafficCar> trafficCar;
    engine::Ref<VehicleControl> vehicleControl;
    engine::Ref<engine::GameObject> backLight;
    engine::Ref<engine::Transform> jump_Pos;
    engine::Ref<engine::Transform> handleTrigger;
    engine::Ref<engine::Transform> door;
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::Transform> driver;
    CameraViewSetting cameraViewSetting;
    engine::Vector3 door_Pos{0, -70, 0};   // the open door's local Euler angles

    void Start() override;
    void DriveMode_On();
    // Throws the seated driver out beside the handle.
    void KnockDriver();
    void Destroy_Driver();

    void reflect(engine::Reflect& r) override;
};
