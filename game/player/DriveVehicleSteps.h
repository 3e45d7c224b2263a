#pragma once
// What the car and the motorbike sequences of getting in and out share: the held-F or button request, the
// get-in button, and standing the player upright.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/vehicles/GameControl.h"

namespace drive_steps {

// Walking up to the handle, units a second, and turning to its rotation, degrees a second.
constexpr float kWalkIn = 3;
constexpr float kTurnAtHandle = 250;
// A sunken vehicle's damping, so it keeps sinking slowly.
constexpr float kSinkingDamping = 2.5f;

inline bool simple() { return !GameControl::manager || GameControl::manager->controlMode == ControlMode::simple; }

inline void show_get_in(bool shown) {
    if (GameControl* gc = GameControl::manager.get())
        if (gc->getInVehicle) gc->getInVehicle->SetActive(shown);
}

// The player keeps only his heading.
inline void upright(engine::Transform* t) {
    const engine::Vector3 e = t->eulerAngles();
    t->set_rotation(engine::Quaternion::Euler(0, e.y, 0));
}

// Moves `t` toward `to` at `speed` units a second and turns it toward `to`'s rotation at `turn` degrees a second.
inline void step_toward(engine::Transform* t, const engine::Transform& to, float speed, float turn, float dt) {
    t->set_position(engine::Vector3::MoveTowards(t->position(), to.position(), speed * dt));
    t->set_rotation(engine::Quaternion::RotateTowards(t->rotation(), to.rotation(), turn * dt));
}

// Standing exactly at `to` with its rotation.
inline bool reached(const engine::Transform& t, const engine::Transform& to) {
    return (t.position() - to.position()).sqrMagnitude() < 1e-10f &&
           std::fabs(engine::Quaternion::Dot(t.rotation(), to.rotation())) > 0.999999f;
}

} // namespace drive_steps
