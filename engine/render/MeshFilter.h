#pragma once
// Holds a run-time mesh for the renderer on the same object; the drawing copy follows the mesh's changes.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    // Gives the sibling renderer a fresh copy when the mesh changed since the last call.
    void Apply();
    // Every filter's Apply; runs before drawing.
    static void ApplyAll();

    void Awake() override;
    bool is_engine_component() const override { return true; }
    void reflect(Reflect& r) override;

private:
    const Mesh* applied_ = nullptr;
    std::uint64_t appliedVersion_ = 0;
};

} // namespace engine
