/*
 * Builds the basic shapes as vertex and index arrays, and merges, colours and measures such
 * meshes. Every builder sends its triangles through addTriangle, which picks the winding from an
 * outward direction, so corner order matters little to them. Flat faces get their own corners to
 * keep edges sharp, while curved surfaces share vertices between neighbouring faces so that
 * shading runs smoothly. Outlines are first made counter-clockwise, because both the wall normals
 * and the ear clipping depend on it.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint32_t addVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    return std::uint32_t(m.positions.size() - 1);
}

// Adds a triangle wound so that its front faces `outward`; builders then need not track winding by hand.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
    const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // With a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0); for an upward
    // `outward` the dot product is -1, so b and c trade places.
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Four corners in order around a flat face.
void addQuad(MeshData& m, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
             const glm::vec3& n) {
    // The corners are not shared with other faces, since each vertex holds a single normal.
    const std::uint32_t a = addVertex(m, p0, n), b = addVertex(m, p1, n), c = addVertex(m, p2, n),
                        d = addVertex(m, p3, n);
    addTriangle(m, a, b, c, n);
    addTriangle(m, a, c, d, n);
}

// Joins consecutive rows of `columns + 1` vertices each (a latitude grid) starting at `first`.
void stitchRows(MeshData& m, std::uint32_t first, int rows, int columns) {
    // The extra column repeats the first one's position to close the seam, so no index has to wrap
    // around.
    const std::uint32_t stride = std::uint32_t(columns + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With `first` 0 and 4 columns the stride is 5, so row 1, column 2 gives i0 = 7 and,
            // one row down, i2 = 12.
            const std::uint32_t i0 = first + std::uint32_t(r) * stride + std::uint32_t(c);
            const std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // The sum of the corner normals points outward for the whole cell, which is all
            // addTriangle needs.
            const glm::vec3 out = m.normals[i0] + m.normals[i1] + m.normals[i2] + m.normals[i3];
            // Skip the triangle that collapses to a point at a pole.
            if (glm::distance(m.positions[i0], m.positions[i1]) > 1e-6f) addTriangle(m, i0, i1, i2, out);
            if (glm::distance(m.positions[i2], m.positions[i3]) > 1e-6f) addTriangle(m, i1, i3, i2, out);
        }
    }
}

// Rows of a sphere from the top pole down; `shift` lifts rows above the equator and lowers the others
// (a capsule is a sphere cut at the equator and pulled apart).
MeshData roundShape(float radius, float shift, int segments, int rings) {
    MeshData m;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // An odd count has no row at 90 degrees; 7 rings become 8, and row 4 is then the equator.
    if (shift > 0.0f) rings += rings % 2;  // a capsule needs an equator row to split
    std::vector<float> latitudes;
    for (int r = 0; r <= rings; ++r) {
        latitudes.push_back(kPi * float(r) / float(rings));
        // With 8 rings this makes 10 rows, 4 and 5 both on the equator. Row 4 is lifted and row 5
        // lowered, and the band stitched between them is the capsule's straight side.
        if (shift > 0.0f && r == rings / 2) latitudes.push_back(kPi * 0.5f);  // the equator twice, one per half
    }
    for (size_t r = 0; r < latitudes.size(); ++r) {
        const float theta = latitudes[r];
        const bool upper = shift > 0.0f ? r <= size_t(rings / 2) : true;
        const float offset = shift > 0.0f ? (upper ? shift : -shift) : 0.0f;
        for (int c = 0; c <= segments; ++c) {
            const float phi = 2.0f * kPi * float(c) / float(segments);
            // This unit vector serves both as the normal and, scaled by the radius, as the
            // position before the shift.
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            addVertex(m, n * radius + glm::vec3(0.0f, offset, 0.0f), n);
        }
    }
    stitchRows(m, 0, int(latitudes.size()), segments);
    return m;
}

// Shoelace sum, positive for a counter-clockwise outline. The square (0,0), (1,0), (1,1), (0,1)
// adds up to 2, giving an area of 1.
float signedArea(std::span<const glm::vec2> p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of the triangle a, b, c: positive for a left turn at b, zero when the
// points lie on one line.
float cross2(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner that
// touches a possible ear also blocks it.
bool insideTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return cross2(a, b, p) >= 0.0f && cross2(b, c, p) >= 0.0f && cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise (positive area) polygon; returns index triples into `p`.
std::vector<std::uint32_t> triangulate(std::span<const glm::vec2> p) {
    std::vector<std::uint32_t> out;
    // Holds the corners not yet cut off, as indices into `p`, so the output keeps the caller's
    // numbering.
    std::vector<std::uint32_t> ring(p.size());
    for (size_t i = 0; i < p.size(); ++i) ring[i] = std::uint32_t(i);
    while (ring.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            const std::uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                                ic = ring[(i + 1) % ring.size()];
            if (cross2(p[ia], p[ib], p[ic]) <= 0.0f) continue;  // reflex or flat corner
            bool empty = true;
            for (std::uint32_t j : ring) {
                // The ear's own corners lie on its edges and would otherwise count as inside.
                if (j == ia || j == ib || j == ic) continue;
                if (insideTriangle(p[j], p[ia], p[ib], p[ic])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            clipped = true;
            // The erase shifts the ring and changes its neighbours, so the search starts again
            // from the front.
            break;
        }
        if (!clipped) break;  // degenerate outline: fan what is left
    }
    // Normally three corners remain and this adds one triangle: a pentagon loses two ears and ends
    // with three triangles in all.
    for (size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    return out;
}

} // namespace

Bounds MeshData::bounds() const {
    // An empty mesh has no first position to start from, so it gets default bounds.
    if (positions.empty()) return {};
    glm::vec3 lo = positions[0], hi = positions[0];
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::fromMinMax(lo, hi);
}

// Covers just the vertices present now, so call it once the positions are filled in.
void MeshData::setColor(const glm::vec4& color) { colors.assign(positions.size(), color); }

void MeshData::append(const MeshData& other, const glm::mat4& transform) {
    // Taken before any vertex is added; the other mesh's indices are moved up by this much.
    const std::uint32_t base = std::uint32_t(positions.size());
    const bool withColors = !colors.empty() || !other.colors.empty();
    // Fills in colours for the vertices already here, so the array stays at one per vertex once
    // the new ones follow.
    if (withColors && colors.empty()) colors.assign(positions.size(), glm::vec4(1.0f));
    // The inverse transpose keeps normals at right angles to a surface under uneven scaling:
    // stretching x by 2 turns (1,1,0) into (0.5,1,0) before normalising. The transform must be
    // invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        const glm::vec3 n = normalMatrix * (i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0));
        // A zero normal is kept as it is, because normalising it would divide by zero.
        normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : n);
        if (withColors) colors.push_back(other.colors.empty() ? glm::vec4(1.0f) : other.colors[i]);
    }
    // A mirroring transform turns the winding inside out; swap two corners to keep fronts outside.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const std::uint32_t a = base + other.indices[i], b = base + other.indices[i + 1],
                            c = base + other.indices[i + 2];
        if (mirrored)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    }
}

MeshData MeshData::box(const glm::vec3& size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes span the face: for axis 1 (y), u is 2 (z) and v is 0 (x).
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            glm::vec3 corner[4];
            // Read in pairs, these signs walk around the face's edge, the order addQuad needs. Six
            // faces of four corners give 24 vertices.
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corner[k][axis] = side * h[axis];
                corner[k][u] = us[k] * h[u];
                corner[k][v] = vs[k] * h[v];
            }
            addQuad(m, corner[0], corner[1], corner[2], corner[3], n);
        }
    }
    return m;
}

MeshData MeshData::plane(float width, float depth) {
    MeshData m;
    const float x = width * 0.5f, z = depth * 0.5f;
    addQuad(m, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
    return m;
}

MeshData MeshData::cylinder(float radius, float height, int segments) {
    MeshData m;
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    const std::uint32_t side = 0;
    // Writes the top ring, then the bottom one, as two rows for stitchRows; their normals point
    // straight out from the axis.
    for (float y : {h, -h}) {
        for (int c = 0; c <= segments; ++c) {
            const float phi = 2.0f * kPi * float(c) / float(segments);
            const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
            addVertex(m, n * radius + glm::vec3(0, y, 0), n);
        }
    }
    stitchRows(m, side, 2, segments);
    // The caps repeat the rim positions because their normals run along y, unlike those of the
    // side.
    for (float y : {h, -h}) {
        const glm::vec3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        const std::uint32_t centre = addVertex(m, {0, y, 0}, n);
        for (int c = 0; c <= segments; ++c) {
            const float phi = 2.0f * kPi * float(c) / float(segments);
            addVertex(m, {std::cos(phi) * radius, y, std::sin(phi) * radius}, n);
        }
        // The rim starts at centre + 1. With 16 segments the last triangle uses centre + 16 and
        // centre + 17, the latter being the repeated seam vertex.
        for (int c = 0; c < segments; ++c)
            addTriangle(m, centre, centre + 1 + std::uint32_t(c), centre + 2 + std::uint32_t(c), n);
    }
    return m;
}

// The shift is what remains of half the height after the radius: radius 0.5 and height 2 give 0.5,
// so the ends lie at +1 and -1.
MeshData MeshData::capsule(float radius, float height, int segments, int rings) {
    // Shorter than its width, a capsule is a sphere.
    return roundShape(radius, std::max(height * 0.5f - radius, 0.0f), segments, rings);
}

MeshData MeshData::sphere(float radius, int segments, int rings) { return roundShape(radius, 0.0f, segments, rings); }

MeshData MeshData::extrude(std::span<const glm::vec2> outline, float height) {
    MeshData m;
    // Fewer than three points enclose no area, so the result is an empty mesh.
    if (outline.size() < 3) return m;
    std::vector<glm::vec2> ccw(outline.begin(), outline.end());
    if (signedArea(ccw) < 0.0f) std::reverse(ccw.begin(), ccw.end());
    const size_t n = ccw.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = ccw[i], b = ccw[(i + 1) % n];
        const glm::vec2 d = b - a;
        // A repeated point, such as a last one equal to the first, makes an edge without direction
        // that can't be normalised.
        if (glm::length(d) <= 0.0f) continue;
        // For the edge (0,0) to (1,0), d is (1,0) and the normal (0,0,-1), away from an interior
        // on the +z side.
        const glm::vec3 out = glm::normalize(glm::vec3(d.y, 0.0f, -d.x));  // right of the edge: outside
        addQuad(m, {a.x, 0, a.y}, {b.x, 0, b.y}, {b.x, height, b.y}, {a.x, height, a.y}, out);
    }
    // Both caps use this one list of triples, each offset by its own `base`; addTriangle turns the
    // winding to suit each cap's normal.
    const std::vector<std::uint32_t> tris = triangulate(ccw);
    for (float y : {height, 0.0f}) {
        const glm::vec3 normal(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        const std::uint32_t base = std::uint32_t(m.positions.size());
        for (const glm::vec2& p : ccw) addVertex(m, {p.x, y, p.y}, normal);
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            addTriangle(m, base + tris[i], base + tris[i + 1], base + tris[i + 2], normal);
    }
    return m;
}

} // namespace engine
