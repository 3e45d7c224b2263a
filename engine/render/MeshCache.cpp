/*
 * Keys each GPU copy by the data's address, but uploads again when that address now belongs to
 * another owner.
 */
#include "engine/render/MeshCache.h"

namespace engine {

const GpuMesh& MeshCache::get(const std::shared_ptr<const MeshData>& data) {
    Entry& e = entries_[data.get()];
    // When neither pointer orders before the other, both share one owner. A new entry's weak_ptr
    // is expired, so it uploads too.
    if (e.data.owner_before(data) || data.owner_before(e.data) || e.data.expired()) {
        e.data = data;
        e.gpu.upload(*data);
    }
    return e.gpu;
}

void MeshCache::sweep() {
    std::erase_if(entries_, [](const auto& kv) { return kv.second.data.expired(); });
}

} // namespace engine
