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
    if (last.model == &model && same_components(last.at, p) && same_components(last.turn, q)) return;
    model.set_position(p);
    model.set_rotation(q);
    last = {&model, p, q};
}
