#pragma once
// The ribbons of live trails and the quads of live burst particles, facing a camera, gathered into one mesh.
#include "engine/math/Vector3.h"
#include "engine/render/DynamicMesh.h"

namespace engine {

// Refills `out` (triangles, world space) with what a camera at `eye` sees of trails and bursts on its layers.
void BuildEffectMesh(Vector3 eye, int cullingMask, DynamicMesh& out);

} // namespace engine
