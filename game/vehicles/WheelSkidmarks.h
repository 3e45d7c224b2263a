#pragma once
// Lays a skid-mark section each physics step while its wheel slides sideways on a vehicle the player drives.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/physics/WheelCollider.h"

class AIVehicle;
class Skidmarks;

class WheelSkidmarks : public engine::Component {
public:
    engine::Ref<AIVehicle> aIVehicle;
    engine::Ref<engine::GameObject> skidCaller;   // the vehicle: the wheel collider's parent
    engine::Ref<Skidmarks> skidmarks;
    engine::Ref<engine::WheelCollider> wheel_col;
    float startSlipValue = 0.4f;
    int lastSkidmark = -1;

    // Fills the references from the wheel's place in the vehicle and the scene's marks.
    void SetUP_WheelSkid();

    void Start() override;
    void FixedUpdate() override;
    void reflect(engine::Reflect& r) override;
};
