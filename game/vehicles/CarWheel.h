#pragma once
// Puts a wheel mesh where its wheel collider's wheel is, turned as it steers and rolls.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WheelCollider.h"

class CarWheel : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> targetWheel;

    void Update() override {
        if (!targetWheel) return;
        targetWheel->GetWorldPose(wheelPosition_, wheelRotation_);
        transform()->SetPositionAndRotation(wheelPosition_, wheelRotation_);
    }
    void reflect(engine::Reflect& r) override { r.field("targetWheel", targetWheel); }

private:
    engine::Vector3 wheelPosition_{};
    engine::Quaternion wheelRotation_ = engine::Quaternion::identity();
};
