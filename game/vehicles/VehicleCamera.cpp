/*
 * Places the camera in Update, either by Chase behind the target pivot or from a fixed view, and
 * turns the pivot itself in LateUpdate from touch pad input. Chase aims by the pivot's angles, so
 * a drag shows in the camera from the next Update on. Switch selects the view: 0 is the chase, n
 * is entry n - 1 of cameraSwitchView.
 */
#include "game/vehicles/VehicleCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

using namespace engine;

void VehicleCamera::NextView() {
    // The list size is itself a valid value: with two fixed views Switch runs 0, 1, 2 and back to
    // 0.
    Switch += 1;
    if (Switch > int(cameraSwitchView.size())) Switch = 0;
}

void VehicleCamera::FollowVehicle(const std::string& vehicle) {
    GameObject* car = GameObject::Find(vehicle);
    if (!car || car->transform()->childCount() == 0) return;
    target = car->transform()->GetChild(0);
}

float VehicleCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Mathf::Clamp(angle, min, max);
}

void VehicleCamera::Chase(Vector3 lookFrom, bool addHeight) {
    Transform* me = transform();
    const Vector3 angles = me->eulerAngles();
    const Vector3 aim = target->eulerAngles();
    const float dt = Time::deltaTime;
    // The velocity fields carry the smoothing from frame to frame. A level pivot and the default
    // Angle settle at a pitch of 20 degrees.
    const float pitch = Mathf::SmoothDampAngle(angles.x, aim.x + Angle, xVelocity, smooth_Time, Mathf::Infinity, dt);
    const float yaw = Mathf::SmoothDampAngle(angles.y, aim.y, yVelocity, smooth_Time, Mathf::Infinity, dt);
    me->set_eulerAngles({pitch, yaw, 0});
    const Vector3 back = me->rotation() * Vector3::back();
    const Vector3 p = addHeight ? lookFrom + Vector3{0, height, 0} : lookFrom;
    float d = distance;
    RaycastHit hit;
    // A mask of 0 turns the check off. A hit at 3 with a distance of 5 puts the camera 3 behind
    // the look point.
    if (lineOfSightMask != 0 && Physics::Raycast(p, back, hit, distance, lineOfSightMask)) d = hit.distance;
    me->set_position(p + back * d);
}

void VehicleCamera::Update() {
    if (Input::GetKeyDown("C")) NextView();
    if (isJumpingCar) {
        if (!target) return;
        // targetTemp replaces only the point looked from, without added height; the angles still
        // come from target.
        Chase(targetTemp ? targetTemp->position() : target->position(), !targetTemp);
        return;
    }
    // The view index outlives the vehicle; one past this vehicle's views falls back to the chase.
    if (Switch > int(cameraSwitchView.size())) Switch = 0;
    if (Switch == 0) {
        if (target) Chase(target->position(), true);
        return;
    }
    Transform* view = cameraSwitchView[size_t(Switch - 1)].get();
    if (!view) return;
    transform()->set_position(view->position());
    transform()->set_rotation(Quaternion::Lerp(transform()->rotation(), view->rotation(), 5 * Time::deltaTime));
}

void VehicleCamera::LateUpdate() {
    if (!target) return;
    _lookX = Input::GetAxis("TouchPad X");
    _lookY = Input::GetAxis("TouchPad Y");
    const float dt = Time::deltaTime;
    // Without a drag the pivot eases back to straight, and the stored angles are cleared so the
    // next drag starts from zero.
    if (_lookX == 0 && _lookY == 0) {
        target->set_localRotation(Quaternion::Lerp(target->localRotation(), Quaternion::identity(), t * dt));
        _vircamTargetYaw = 0;
        _vircamTargetPitch = 0;
        return;
    }
    // The limits are infinite, so only the wrap acts: 365 becomes 5.
    _vircamTargetYaw = ClampAngle(_vircamTargetYaw + _lookX * Sensitivity * dt, -Mathf::Infinity, Mathf::Infinity);
    _vircamTargetPitch = ClampAngle(_vircamTargetPitch - _lookY * Sensitivity * dt, BottomClamp, TopClamp);
    // CameraAngleOverride is added after the clamp, so it can take the pitch past TopClamp or
    // BottomClamp.
    target->set_localRotation(Quaternion::Euler(_vircamTargetPitch + CameraAngleOverride, _vircamTargetYaw, 0));
}

void VehicleCamera::reflect(Reflect& r) {
    r.field("_vircamTargetYaw", _vircamTargetYaw);
    r.field("_vircamTargetPitch", _vircamTargetPitch);
    r.field("Sensitivity", Sensitivity);
    r.field("t", t);
    r.field("TopClamp", TopClamp);
    r.field("BottomClamp", BottomClamp);
    r.field("bottom_Clamp", bottom_Clamp);
    r.field("CameraAngleOverride", CameraAngleOverride);
    r.field("target", target);
    r.field("smooth_Time", smooth_Time);
    r.field("distance", distance);
    r.field("height", height);
    r.field("Angle", Angle);
    r.field("lineOfSightMask", lineOfSightMask);
    r.field("Switch", Switch);
    r.field("isJumpingCar", isJumpingCar);
    r.method("Set_BottomClamp", &VehicleCamera::Set_BottomClamp);
    r.method("NextView", &VehicleCamera::NextView);
    r.method("FollowVehicle", &VehicleCamera::FollowVehicle);
}
