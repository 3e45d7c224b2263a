#pragma once
// A loaded piece of walkable world: while enabled, its triangles are part of the navigation mesh.
#include <memory>

#include "engine/core/Component.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    // World-space triangles; the mesh under them is rebuilt when they change.
    void set_geometry(std::shared_ptr<const NavGeometry> g);
    const std::shared_ptr<const NavGeometry>& geometry() const { return geometry_; }

    bool is_engine_component() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;
    void reflect(Reflect& r) override;

private:
    std::shared_ptr<const NavGeometry> geometry_;
    int source_ = 0;
};

} // namespace engine
