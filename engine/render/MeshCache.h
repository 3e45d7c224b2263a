#pragma once
// GPU copies of shared meshes, one per MeshData, dropped once no renderer holds the data any more.
#include <memory>
#include <unordered_map>

#include "engine/render/GpuMesh.h"
#include "engine/render/MeshData.h"

namespace engine {

class MeshCache {
public:
    // Uploads on first use; needs a current GL context.
    const GpuMesh& get(const std::shared_ptr<const MeshData>& data);
    // Releases copies of meshes that no one shares any more.
    void sweep();
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const MeshData> data;  // a freed address can come back for a new mesh
        GpuMesh gpu;
    };
    std::unordered_map<const MeshData*, Entry> entries_;
};

} // namespace engine
