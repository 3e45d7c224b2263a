#include "engine/nav/NavBuildSettings.h"

#include <initializer_list>

#include "engine/nav/NavHash.h"

namespace engine {

std::uint64_t NavBuildSettings::fingerprint() const {
    NavHash h;
    // Bump when the build itself changes in a way the settings do not show.
    h.value(std::uint32_t(3));
    for (float f : {agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight, maxEdgeLength,
                    maxSimplificationError, originX, originZ})
        h.value(f);
    for (int i : {tileCells, minRegionCells, mergeRegionCells}) h.value(i);
    return h.result();
}

} // namespace engine
