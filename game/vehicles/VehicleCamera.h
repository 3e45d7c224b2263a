#pragma once
// The driving camera: chases a pivot on the vehicle with smoothed angles, pulls in when something blocks its
// line of sight, swings the pivot while the touch pad is dragged, and cycles through fixed views.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

class VehicleCamera : public engine::Component {
public:
    float _vircamTargetYaw = 0;
    float _vircamTargetPitch = 0;
    float _lookX = 0, _lookY = 0;
    float Sensitivity = 1;
    float t = 2;                  // rate at which the pivot swings back after a drag, per second
    float TopClamp = 70;
    float BottomClamp = -15;
    float bottom_Clamp = -15;
    float CameraAngleOverride = 0;
    engine::Ref<engine::Transform> target;
    float smooth_Time = 0.3f;
    float distance = 5;
    float height = 1;
    float Angle = 20;
    int lineOfSightMask = 0;
    std::vector<engine::Ref<engine::Transform>> cameraSwitchView;
    int Switch = 0;
    float yVelocity = 0, xVelocity = 0;
    bool isJumpingCar = false;
    engine::Ref<engine::Transform> targetTemp;

    void Update() override;       // the view step
    void LateUpdate() override;   // the drag step

    // The next view: chase, then each fixed view of the current vehicle, then chase again.
    void NextView();
    void Set_BottomClamp(float v) { BottomClamp = v; }
    // Chases the vehicle named `vehicle` (its first child is the pivot); for the console and tests.
    void FollowVehicle(const std::string& vehicle);
    // Wraps once into (-360, 360), then clamps.
    static float ClampAngle(float angle, float min, float max);

    void reflect(engine::Reflect& r) override;

private:
    void Chase(engine::Vector3 lookFrom, bool addHeight);
};
