/*
 * Caches boxes by exact size for the program's whole run; a size's first request builds the mesh
 * and later ones share it.
 */
#include "content/SharedMeshes.h"

#include <map>
#include <tuple>

namespace content {

std::shared_ptr<const engine::MeshData> shared_box(glm::vec3 size) {
    static std::map<std::tuple<float, float, float>, std::shared_ptr<const engine::MeshData>> cache;
    auto& slot = cache[std::make_tuple(size.x, size.y, size.z)];
    if (!slot) slot = std::make_shared<const engine::MeshData>(engine::MeshData::box(size));
    return slot;
}

} // namespace content
