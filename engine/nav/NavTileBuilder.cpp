/*
 * Builds the Detour data of one square tile from world triangles. tiles_touching tells which tiles
 * a box of geometry affects, gather picks the triangles for one of them, and build runs Recast
 * over these: voxels, walkable areas, regions, contours, polygons, then Detour's byte format. All
 * three work with a border around the tile, so that neighbours see the same ground near their
 * common edge and their polygons meet. The border is worked out in both border_world and build,
 * and the two must agree.
 */
#include "engine/nav/NavTileBuilder.h"

#include <Recast.h>
#include <DetourNavMeshBuilder.h>
#include <DetourAlloc.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The most corners Detour accepts in a polygon.
constexpr int kVertsPerPoly = 6;

// Recast reserves area 0 for "not walkable": our areas 0-15 are stored one higher while building.
unsigned char recast_area(unsigned char area) { return (unsigned char)(area + 1); }

// These deleters let build return early at any stage without leaking Recast's objects.
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

bool walkable(const Vector3& a, const Vector3& b, const Vector3& c, float cos_slope) {
    // The vertical share of the normal is the cosine of the slope: a face tilted by 45 degrees
    // gives about 0.707 and passes if the limit is no higher. Triangles with almost no area have
    // no usable normal and are refused.
    Vector3 n = Vector3::Cross(b - a, c - a);
    float len = n.magnitude();
    // Either winding: the sources give walkable tops, never ceilings.
    return len > 1e-6f && std::fabs(n.y) / len >= cos_slope;
}

} // namespace

float NavTileBuilder::border_world() const {
    // A radius of 0.4 with cells of 0.2 gives 2 cells, plus 3 spare ones: a border of 5 cells, or
    // 1 unit.
    int radius_cells = int(std::ceil(s_.agentRadius / s_.cellSize));
    return float(radius_cells + 3) * s_.cellSize;
}

// The tile's y counts along world z, since the mesh lies in the xz plane.
void NavTileBuilder::bounds(NavTileCoord t, bool withBorder, float& xmin, float& zmin, float& xmax, float& zmax) const {
    float size = s_.tileSize();
    float b = withBorder ? border_world() : 0.0f;
    xmin = s_.originX + float(t.x) * size - b;
    zmin = s_.originZ + float(t.y) * size - b;
    xmax = s_.originX + float(t.x + 1) * size + b;
    zmax = s_.originZ + float(t.y + 1) * size + b;
}

std::vector<NavTileCoord> NavTileBuilder::tiles_touching(Vector3 bmin, Vector3 bmax) const {
    float size = s_.tileSize(), b = border_world();
    // Widened by the border, because geometry just outside a tile still shapes its edge. With
    // tiles of 10, a border of 1 and origin 0, x from -0.5 to 9.5 touches tiles -1, 0 and 1.
    // floor, unlike a plain cast, is right for negative coordinates too.
    int x0 = int(std::floor((bmin.x - b - s_.originX) / size)), x1 = int(std::floor((bmax.x + b - s_.originX) / size));
    int y0 = int(std::floor((bmin.z - b - s_.originZ) / size)), y1 = int(std::floor((bmax.z + b - s_.originZ) / size));
    std::vector<NavTileCoord> out;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.push_back({x, y});
    return out;
}

NavGeometry NavTileBuilder::gather(NavTileCoord t, const std::vector<const NavGeometry*>& sources) const {
    float xmin, zmin, xmax, zmax;
    bounds(t, true, xmin, zmin, xmax, zmax);
    NavGeometry out;
    for (const NavGeometry* g : sources) {
        // Drops a whole source by its bounds before looking at single triangles. Height plays no
        // part, as a tile spans all heights.
        if (g->empty() || g->boundsMax.x < xmin || g->boundsMin.x > xmax || g->boundsMax.z < zmin ||
            g->boundsMin.z > zmax)
            continue;
        for (size_t i = 0; i < g->triangleCount(); ++i) {
            const Vector3& a = g->vertices[size_t(g->indices[i * 3])];
            const Vector3& b = g->vertices[size_t(g->indices[i * 3 + 1])];
            const Vector3& c = g->vertices[size_t(g->indices[i * 3 + 2])];
            if (std::max({a.x, b.x, c.x}) < xmin || std::min({a.x, b.x, c.x}) > xmax ||
                std::max({a.z, b.z, c.z}) < zmin || std::min({a.z, b.z, c.z}) > zmax)
                continue;
            // Copies the three corners for each triangle, so the result stands without its sources
            // and its bounds cover just what was gathered; build takes the tile's height range
            // from them.
            out.add_triangle(a, b, c, g->areas[i]);
        }
    }
    return out;
}

// An empty result means the tile has no mesh, either because nothing in it is walkable or because
// a stage failed; two of the failures are logged.
std::vector<unsigned char> NavTileBuilder::build(NavTileCoord t, const NavGeometry& g) const {
    if (g.empty()) return {};
    rcContext ctx(false);

    rcConfig cfg{};
    cfg.cs = s_.cellSize;
    cfg.ch = s_.cellHeight;
    cfg.walkableSlopeAngle = s_.agentSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never more capable
    // than the real one. With cells of 0.2, a height of 1.7 becomes 9, a radius of 0.5 becomes 3
    // and a climb of 0.5 becomes 2.
    cfg.walkableHeight = int(std::ceil(s_.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s_.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s_.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s_.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s_.maxSimplificationError;
    cfg.minRegionArea = s_.minRegionCells;
    cfg.mergeRegionArea = s_.mergeRegionCells;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = s_.tileCells;
    // Must equal the cell count in border_world: bounds() supplies the box and this the grid
    // width, and both have to describe the same area. 64 tile cells with a border of 5 make a grid
    // of 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    float xmin, zmin, xmax, zmax;
    bounds(t, true, xmin, zmin, xmax, zmax);
    // A surface height that is a whole number of cell heights stays exact: span tops round up, so the floor sits
    // just above a cell boundary instead of on it.
    float ymin = (std::floor(g.boundsMin.y / cfg.ch) - 1.0f) * cfg.ch + cfg.ch * 0.01f;
    cfg.bmin[0] = xmin;
    cfg.bmin[1] = ymin;
    cfg.bmin[2] = zmin;
    cfg.bmax[0] = xmax;
    cfg.bmax[1] = g.boundsMax.y + s_.agentHeight + cfg.ch;
    cfg.bmax[2] = zmax;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::error("NavMesh: out of memory for a tile's heightfield");
        return {};
    }
    std::vector<float> verts;
    verts.reserve(g.vertices.size() * 3);
    for (const Vector3& v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    // Triangles that are too steep keep the null area but are still rasterized below, so they
    // block the way instead of vanishing.
    std::vector<unsigned char> areas(g.triangleCount(), RC_NULL_AREA);
    const float cos_slope = std::cos(s_.agentSlope * 3.14159265f / 180.0f);
    for (size_t i = 0; i < g.triangleCount(); ++i) {
        const Vector3& a = g.vertices[size_t(g.indices[i * 3])];
        const Vector3& b = g.vertices[size_t(g.indices[i * 3 + 1])];
        const Vector3& c = g.vertices[size_t(g.indices[i * 3 + 2])];
        if (walkable(a, b, c, cos_slope)) areas[i] = recast_area(g.areas[i]);
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), int(g.vertices.size()), g.indices.data(), areas.data(),
                              int(g.triangleCount()), *solid, cfg.walkableClimb))
        return {};
    // Order matters: this pass makes low obstacles such as kerbs walkable again, and the next two
    // then take away ledges and places with too little headroom, including any just restored.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
    // The compact form replaces the voxels, so their memory is released before the later stages.
    solid.reset();
    // Pulls the walkable area in by the agent's radius, so a path for the agent's centre keeps its
    // body clear of walls and drops.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    // The region split that follows grows its regions from this distance field, so it has to exist
    // first.
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
    // No contours means no walkable ground here, which is an ordinary outcome and is not logged.
    if (cset->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return {};
    if (pmesh->npolys == 0) return {};
    // Recast lifts the detail mesh one cell height above the polygons; put it back on the surface.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;

    // Detour filters by flags: one bit per area, so an area mask is an include-flags mask.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Takes back the shift made by recast_area: area 2 was built as 3, returns to 2 and gets
        // flag 4. This must happen before Detour copies the arrays below.
        unsigned char area = (unsigned char)(pmesh->areas[i] - 1);
        pmesh->areas[i] = area;
        pmesh->flags[i] = (unsigned short)(1u << area);
    }

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s_.agentHeight;
    p.walkableRadius = s_.agentRadius;
    p.walkableClimb = s_.agentClimb;
    p.tileX = t.x;
    p.tileY = t.y;
    p.tileLayer = 0;
    // Recast has already taken the border off the polygon mesh's bounds, so they describe the tile
    // alone rather than the wider box in cfg.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        Log::error("NavMesh: Detour could not take a tile's polygons");
        return {};
    }
    // Detour's buffer must go back through dtFree, so the bytes are copied into a vector that
    // callers can own in the usual way.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

} // namespace engine
