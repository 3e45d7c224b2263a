#pragma once
// What makes the generated blocks read as a city from the street, drawn only (no colliders): windows, doors and
// a cornice on the buildings, street lamps at the curbs, trees with trunks and crowns, lane lines and crossings.
// Everything is added to one mesh with vertex colours, so a block or a city half is drawn in one call.
#include <cstdint>

#include "content/world/CityLayout.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshData.h"

namespace world::detail {

// Which sides of a building face a street (the others face a neighbour).
constexpr unsigned kWest = 1, kEast = 2, kSouth = 4, kNorth = 8;

// Storeys of windows on every face from the first floor up; on the ground floor a door and shop windows on the
// sides facing a street, windows elsewhere. `seed` varies the glass from one building to the next.
void add_facade(engine::MeshData& m, const Rect& foot, float base, float height, engine::Color facade,
                unsigned streetSides, std::uint32_t seed);

// A lamp post standing at `foot` with its arm and lamp reaching out along `toRoad` (a unit vector on the ground).
void add_street_lamp(engine::MeshData& m, engine::Vector3 foot, engine::Vector3 toRoad);

// A tree standing at `foot`: a trunk `height` tall and a crown of three balls about `crown` in radius.
void add_tree(engine::MeshData& m, engine::Vector3 foot, float height, float crown, std::uint32_t seed);

// Markings of the road between two junction edges `from` and `to` (on its centre line, at road level) of
// `halfWidth`: a crossing at each end, dashed centre line between, solid lines along both edges.
void add_road_markings(engine::MeshData& m, engine::Vector3 from, engine::Vector3 to, float halfWidth);

// Moves every vertex by -origin, so the mesh can sit in an object placed at origin.
void recentre(engine::MeshData& m, engine::Vector3 origin);

} // namespace world::detail
