#pragma once
// How the navigation mesh is built: the agent it is built for, the voxel sizes and the tile grid.
#include <cstdint>

namespace engine {

struct NavBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;       // curbs are 0.15 m
    float agentSlope = 45.0f;      // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.05f;   // the 0.15 m curb is a whole number of cells
    int tileCells = 256;           // tile edge in cells
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    int minRegionCells = 8 * 8;
    int mergeRegionCells = 20 * 20;
    // Tiles sit on a fixed grid from this corner, far enough out that every world fits.
    float originX = -4096.0f;
    float originZ = -4096.0f;

    float tileSize() const { return float(tileCells) * cellSize; }
    // Changes whenever a setting that shapes the mesh changes (part of the cache key).
    std::uint64_t fingerprint() const;
};

} // namespace engine
