/*
 * Lends a component's triangles to the navigation world while it is enabled, keeping the id it
 * gets back to withdraw them; id 0 means nothing is registered.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Reflect.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void NavMeshSurface::set_geometry(std::shared_ptr<const NavGeometry> g) {
    bool live = source_ != 0;
    // Withdraws the old triangles first: with source_ still set, OnEnable would skip the new ones.
    if (live) OnDisable();
    geometry_ = std::move(g);
    if (live || isActiveAndEnabled()) OnEnable();
}

void NavMeshSurface::OnEnable() {
    if (geometry_ && !source_) source_ = NavWorld::get().add_source(geometry_);
}

void NavMeshSurface::OnDisable() {
    if (source_) NavWorld::get().remove_source(source_);
    source_ = 0;
}

void NavMeshSurface::reflect(Reflect& r) {
    r.property("triangles", [this] { return geometry_ ? int(geometry_->triangleCount()) : 0; });
}

} // namespace engine
