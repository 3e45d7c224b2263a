#pragma once
// The answer of a navigation-mesh sample: the point found, how far it is and the area it lies in.
#include <limits>

#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position{};
    Vector3 normal{};
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;       // 1 << the area of the polygon found
    bool hit = false;
};

} // namespace engine
