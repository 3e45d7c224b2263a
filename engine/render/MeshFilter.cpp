/*
 * Copies a changed run-time mesh into the renderer beside it: the first Awake hooks one sweep for
 * all filters into the Draw phase, and the sweep applies each active one.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshFilter::Awake() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        World::get().add_hook(FramePhase::Draw, [] { ApplyAll(); });
    }
}

void MeshFilter::Apply() {
    // A null mesh leaves the renderer's last copy in place.
    if (!mesh || (applied_ == mesh.get() && appliedVersion_ == mesh->version())) return;
    auto* renderer = GetComponent<MeshRenderer>();
    // Leaves the record untouched, so a renderer added later still gets the mesh.
    if (!renderer) return;
    renderer->mesh = std::make_shared<const MeshData>(mesh->toMeshData());
    applied_ = mesh.get();
    appliedVersion_ = mesh->version();
}

void MeshFilter::ApplyAll() {
    for (MeshFilter* f : World::get().find_all<MeshFilter>())
        if (f->isActiveAndEnabled()) f->Apply();
}

void MeshFilter::reflect(Reflect& r) {
    r.property("vertexCount", [this] { return mesh ? int(mesh->vertices().size()) : 0; });
    r.property("version", [this] { return mesh ? int(mesh->version()) : 0; });
}

} // namespace engine
