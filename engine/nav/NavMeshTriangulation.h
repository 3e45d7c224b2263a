#pragma once
// The whole navigation mesh as triangles, with the area of each.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<int> indices;   // three per triangle
    std::vector<int> areas;     // one per triangle
};

} // namespace engine
