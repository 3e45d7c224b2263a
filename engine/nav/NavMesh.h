#pragma once
// Queries of the navigation mesh and its named areas; an area mask has bit `1 << area` for each area it allows.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshTriangulation.h"

namespace engine {

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // Areas 0-15: Detour filters on 16 polygon flags, one per area.
    static constexpr int kMaxAreas = 16;

    // Built in: 0 "Walkable", 1 "Not Walkable", 2 "Jump". Games name the others.
    static void SetAreaName(int area, std::string name);
    static std::string AreaName(int area);
    // -1 (and an error in the log) for a name no area has.
    static int GetAreaFromName(std::string_view name);
    // 1 << the named area; 0 (and the error) when there is no such area.
    static int GetAreaMask(std::string_view name);

    // The nearest mesh point within `maxDistance` (a true distance, not a box) on an allowed area.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    static NavMeshTriangulation CalculateTriangulation();
    // Corners of the box around the whole mesh; false when there is no mesh.
    static bool CalculateBounds(Vector3& min, Vector3& max);
    // Changes whenever tiles come or go (a city half streamed in or out): what was taken from the mesh is stale.
    static int Version();

    // Where built tiles are kept across runs; empty keeps them in memory only.
    static void SetCacheDirectory(std::filesystem::path dir);
};

} // namespace engine
