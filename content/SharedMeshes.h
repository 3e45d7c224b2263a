#pragma once
// Meshes shared by every renderer that asks for the same shape, so the renderer draws them in one batch.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/render/MeshData.h"

namespace content {

// A box of this size centred on the origin; one mesh per size.
std::shared_ptr<const engine::MeshData> shared_box(glm::vec3 size);

} // namespace content
