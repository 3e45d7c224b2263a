#pragma once
// A wheel's mesh put where its wheel collider's wheel is, turned as it steers and rolls.
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

// The pose last given to a wheel's mesh.
struct ShownWheel {
    const engine::Transform* model = nullptr;
    engine::Vector3 at{};
    engine::Quaternion turn{};
};

// A wheel whose pose is the one its mesh was last given (a car at rest) leaves the mesh, and all below it, alone.
inline void follow_wheel(engine::Transform& model, const engine::WheelCollider& w, ShownWheel& last) {
    engine::Vector3 p;
    engine::Quaternion q;
    w.GetWorldPose(p, q);
    const engine::Vector3& a = last.at;
    const engine::Quaternion& r = last.turn;
    if (last.model == &model && a.x == p.x && a.y == p.y && a.z == p.z && r.x == q.x && r.y == q.y && r.z == q.z &&
        r.w == q.w)
        return;
    model.set_position(p);
    model.set_rotation(q);
    last = {&model, p, q};
}
