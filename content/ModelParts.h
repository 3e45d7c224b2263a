#pragma once
// Props built of plain meshes: a shared box mesh and a coloured part placed under a parent.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshData.h"

namespace content {

// One mesh per size, shared by every part that asks for it.
std::shared_ptr<const engine::MeshData> box_mesh(engine::Vector3 size);
// A part named `name` under `parent` at local `at`, drawn with `mesh` in `color`.
engine::GameObject* model_part(const std::string& name, engine::Transform* parent,
                               std::shared_ptr<const engine::MeshData> mesh, engine::Color color, engine::Vector3 at);

} // namespace content
