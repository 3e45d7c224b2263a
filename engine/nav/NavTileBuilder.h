#pragma once
// Builds one tile of the navigation mesh with Recast from the walkable triangles around it.
#include <vector>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

struct NavTileCoord {
    int x = 0, y = 0;   // y runs along world z
    bool operator==(const NavTileCoord&) const = default;
    auto operator<=>(const NavTileCoord&) const = default;
};

class NavTileBuilder {
public:
    explicit NavTileBuilder(const NavBuildSettings& s) : s_(s) {}

    // Ground-plane box of a tile, optionally grown by the border Recast needs to build it seamlessly.
    void bounds(NavTileCoord t, bool withBorder, float& xmin, float& zmin, float& xmax, float& zmax) const;
    // The tiles a box on the ground touches (border included: a triangle near an edge shapes both tiles).
    std::vector<NavTileCoord> tiles_touching(Vector3 bmin, Vector3 bmax) const;
    // The triangles of all sources that reach into a tile, in source order.
    NavGeometry gather(NavTileCoord t, const std::vector<const NavGeometry*>& sources) const;
    // Detour tile data; empty when nothing in the tile is walkable.
    std::vector<unsigned char> build(NavTileCoord t, const NavGeometry& g) const;

private:
    float border_world() const;
    NavBuildSettings s_;
};

} // namespace engine
