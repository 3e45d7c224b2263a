/*
 * Answers static questions about the one mesh held by NavWorld: area names and masks, the nearest
 * point to a position, and the mesh as plain triangles. Sampling lets Detour collect the polygons
 * in a box, and a query object keeps the nearest by real distance. The bounds are taken from the
 * triangulation. Area numbers double as bit positions, which ties the names, the masks and
 * Detour's polygon flags together.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"

namespace engine {

namespace {

// Keeps the polygon whose nearest point is truly nearest to the centre.
class NearestPoint : public dtPolyQuery {
public:
    NearestPoint(const dtNavMeshQuery& q, const float* center) : q_(q), center_(center) {}
    // Detour may call this several times for one query, so the best result so far lives in the
    // members and carries over between batches. Distances are compared squared.
    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            const dtPoly* p = polys[i];
            if (p->getType() != DT_POLYTYPE_GROUND) continue;
            // Cheap bound first: the distance to the polygon's box.
            float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
            for (int v = 0; v < p->vertCount; ++v) {
                const float* pv = &tile->verts[p->verts[v] * 3];
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], pv[k]);
                    hi[k] = std::max(hi[k], pv[k]);
                }
            }
            float box = 0;
            for (int k = 0; k < 3; ++k) {
                // The gap to the box along one axis, zero when the centre lies between its sides:
                // for a box from 2 to 5, a centre at 1 gives 1 and a centre at 3 gives 0.
                float d = std::max({lo[k] - center_[k], 0.0f, center_[k] - hi[k]});
                // Heights of the detail mesh may stray a little from the polygon's own corners.
                if (k == 1) d = std::max(0.0f, d - tile->header->walkableClimb);
                box += d * d;
            }
            // Skips the costlier closest-point call for a polygon that cannot beat the current
            // best.
            if (box >= best) continue;
            float pt[3];
            if (dtStatusFailed(q_.closestPointOnPoly(refs[i], center_, pt, nullptr))) continue;
            float d2 = 0;
            for (int k = 0; k < 3; ++k) d2 += (pt[k] - center_[k]) * (pt[k] - center_[k]);
            if (d2 < best) {
                best = d2;
                ref = refs[i];
                area = p->getArea();
                std::copy(pt, pt + 3, point);
            }
        }
    }
    float best = 1e30f;
    dtPolyRef ref = 0;
    int area = 0;
    float point[3] = {0, 0, 0};

private:
    const dtNavMeshQuery& q_;
    const float* center_;
};

} // namespace

void NavMesh::SetAreaName(int area, std::string name) {
    if (area < 0 || area >= kMaxAreas) {
        Log::error("NavMesh: area " + std::to_string(area) + " is out of range 0-15");
        return;
    }
    NavWorld::get().areaNames[size_t(area)] = std::move(name);
}

std::string NavMesh::AreaName(int area) {
    if (area < 0 || area >= kMaxAreas) return "";
    return NavWorld::get().areaNames[size_t(area)];
}

int NavMesh::GetAreaFromName(std::string_view name) {
    const auto& names = NavWorld::get().areaNames;
    // The first match wins when two areas share a name, and an empty name matches nothing although
    // unnamed areas may hold one.
    for (size_t i = 0; i < names.size(); ++i)
        if (!name.empty() && names[i] == name) return int(i);
    Log::error("NavMesh: no navigation area is named \"" + std::string(name) + "\"");
    return -1;
}

int NavMesh::GetAreaMask(std::string_view name) {
    int area = GetAreaFromName(name);
    // Area 3 gives 8; an unknown name gives 0, a mask that allows no area.
    return area < 0 ? 0 : 1 << area;
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) return false;
    NavWorld& nav = NavWorld::get();
    dtNavMeshQuery* q = nav.query();
    // Caps the search box for huge or infinite distances; the final check still uses the caller's
    // value.
    float r = std::min(maxDistance, 1e4f);
    const float center[3] = {sourcePosition.x, sourcePosition.y, sourcePosition.z};
    const float extents[3] = {r, r, r};
    dtQueryFilter filter;
    // AllAreas is -1, whose low 16 bits are all set, so it lets each of the 16 areas through.
    filter.setIncludeFlags((unsigned short)(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    NearestPoint nearest(*q, center);
    q->queryPolygons(center, extents, &filter, &nearest);
    // The box reaches farther at its corners than the distance asked for: with a maximum of 1, a
    // point offset by 1 on both x and z is about 1.41 away and is refused here.
    if (!nearest.ref || nearest.best > maxDistance * maxDistance) return false;
    hit.position = {nearest.point[0], nearest.point[1], nearest.point[2]};
    hit.normal = Vector3::up();
    hit.distance = std::sqrt(nearest.best);
    hit.mask = 1 << nearest.area;
    hit.hit = true;
    return true;
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    NavMeshTriangulation out;
    const dtNavMesh* m = NavWorld::get().mesh();
    for (int t = 0; t < m->getMaxTiles(); ++t) {
        const dtMeshTile* tile = m->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            if (p.getType() != DT_POLYTYPE_GROUND) continue;
            // Each polygon gets its own copies of its corners, so vertices on shared edges appear
            // more than once.
            int base = int(out.vertices.size());
            for (int v = 0; v < p.vertCount; ++v) {
                const float* pv = &tile->verts[p.verts[v] * 3];
                out.vertices.push_back({pv[0], pv[1], pv[2]});
            }
            // A fan around the first corner, which works because the polygons are convex: 5
            // corners give the triangles 0-1-2, 0-2-3 and 0-3-4, each with the polygon's area.
            for (int v = 2; v < p.vertCount; ++v) {
                out.indices.insert(out.indices.end(), {base, base + v - 1, base + v});
                out.areas.push_back(p.getArea());
            }
        }
    }
    return out;
}

bool NavMesh::CalculateBounds(Vector3& min, Vector3& max) {
    NavMeshTriangulation tri = CalculateTriangulation();
    // Without a mesh the caller's corners are left as they were.
    if (tri.vertices.empty()) return false;
    min = max = tri.vertices[0];
    for (const Vector3& v : tri.vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    return true;
}

int NavMesh::Version() {
    NavWorld& nav = NavWorld::get();
    // Updates first, so that the number belongs to the mesh as it stands now.
    nav.update();
    return nav.version();
}

void NavMesh::SetCacheDirectory(std::filesystem::path dir) { NavWorld::get().cache().set_directory(std::move(dir)); }

} // namespace engine
