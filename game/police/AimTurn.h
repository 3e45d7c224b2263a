#pragma once
// Turning a flying or mounted thing toward a point in the horizontal plane: its forward moves toward the level
// direction to the point by a fraction of the difference.
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

inline void turn_level_toward(engine::Transform& t, engine::Vector3 point, float fraction) {
    engine::Vector3 here = t.position();
    engine::Vector3 to{point.x - here.x, 0, point.z - here.z};
    if (to.magnitude() <= 1e-5f) return;
    engine::Vector3 f = t.forward();
    engine::Vector3 turned = f + (to.normalized() - f) * fraction;
    if (turned.magnitude() > 1e-5f) t.set_forward(turned);
}
