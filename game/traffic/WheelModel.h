#pragma once
// A wheel's mesh put where its wheel collider's wheel is, turned as it steers and rolls.
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

// A car at rest leaves its wheel meshes as they are: nothing below them is marked moved.
inline void follow_wheel(engine::Transform& model, const engine::WheelCollider& w) {
    engine::Vector3 p;
    engine::Quaternion q;
    w.GetWorldPose(p, q);
    const engine::Vector3 at = model.position();
    const engine::Quaternion turn = model.rotation();
    if (at.x == p.x && at.y == p.y && at.z == p.z && turn.x == q.x && turn.y == q.y && turn.z == q.z && turn.w == q.w)
        return;
    model.set_position(p);
    model.set_rotation(q);
}
