/*
 * Appends decoration to a mesh the caller owns, as flat coloured rectangles for walls and roads
 * and as coloured solids for lamps and trees. A facade is split into four walls, each wall into
 * columns and storeys, and each cell gets a door, a window or nothing. Rectangles float a few
 * centimetres off the surface they decorate so that the two do not fight for depth. Variation
 * comes from hashed seeds alone, so equal arguments give equal geometry. Shifting the mesh to a
 * local origin comes last, once all its parts are in.
 */
#include "content/world/StreetDetail.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/world/WorldPalette.h"

namespace world::detail {

using engine::Color;
using engine::MeshData;
using engine::Vector3;

namespace {

constexpr float kStorey = 3.0f;
constexpr float kFramePop = 0.03f;  // out from the wall, clear of its depth
// Larger than kFramePop, so a door leaf shows in front of its frame.
constexpr float kGlassPop = 0.05f;
constexpr float kMarkLift = 0.02f;  // above the road surface

glm::vec3 v3(Vector3 v) { return {v.x, v.y, v.z}; }
glm::vec4 rgba(Color c) { return {c.r, c.g, c.b, c.a}; }
// Alpha stays as it is; a factor above 1 lightens, which add_tree uses for one ball of the crown.
Color darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

// Scrambles a seed so that neighbouring values give unrelated results. Each step can be undone
// (the multipliers are odd and overflow wraps), so two different inputs never give the same
// output. Zero stays zero.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// A flat rectangle: `u` and `v` are half its sides, its front faces `n`.
void quad(MeshData& m, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n, Color color) {
    const auto base = std::uint32_t(m.positions.size());
    // Vertices added earlier without a colour become white, which keeps colours in step with
    // positions.
    if (m.colors.size() < m.positions.size()) m.colors.resize(m.positions.size(), glm::vec4(1.0f));
    const glm::vec3 corners[] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
    for (const glm::vec3& p : corners) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(rgba(color));
    }
    // The cross product tells which way corners 0, 1, 2 face; if that is against n, the triangles
    // are wound the other way. Callers can therefore pass u and v in either order: road markings
    // take the first branch, walls the second.
    const bool front = glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), n) > 0.0f;
    if (front)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// The part is taken by value, so recolouring it leaves the caller's mesh alone.
void shape(MeshData& m, MeshData part, Color color, const glm::mat4& at) {
    part.setColor(rgba(color));
    m.append(part, at);
}

glm::mat4 translate(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

const Color kGlass[] = {{0.20f, 0.26f, 0.34f, 1}, {0.27f, 0.35f, 0.45f, 1}, {0.17f, 0.20f, 0.24f, 1}};
const Color kBrightGlass{0.52f, 0.62f, 0.72f, 1};
const Color kWindowFrame{0.88f, 0.87f, 0.84f, 1};
const Color kDoors[] = {{0.30f, 0.19f, 0.12f, 1}, {0.14f, 0.24f, 0.22f, 1}, {0.45f, 0.12f, 0.10f, 1}};
const Color kMarking{0.92f, 0.92f, 0.88f, 1};
const Color kLampPost{0.24f, 0.25f, 0.27f, 1};
const Color kLampGlow{1.0f, 0.95f, 0.78f, 1};

// One wall of a building: `along` runs its width, `out` is its outward normal, `foot` its middle at the base.
struct Wall {
    // Seen from outside, `along` points to the viewer's right, so columns count from left to
    // right.
    glm::vec3 foot, along, out;
    float width;
    bool street;
};

void add_window(MeshData& m, const Wall& w, float across, float bottom, float width, float height, Color glass) {
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 centre = w.foot + w.along * across + up * (bottom + height * 0.5f);
    // A sill under the glass rather than a frame behind it: each pixel of the wall is covered once.
    quad(m, centre + w.out * kGlassPop, w.along * (width * 0.5f), up * (height * 0.5f), w.out, glass);
    // The sill is 0.16 tall and centred 0.08 below the glass, so its top edge meets the bottom of
    // the glass without overlap.
    quad(m, centre - up * (height * 0.5f + 0.08f) + w.out * kFramePop, w.along * (width * 0.5f + 0.12f), up * 0.08f,
         w.out, kWindowFrame);
}

void add_wall(MeshData& m, const Wall& w, int storeys, float height, Color facade, std::uint32_t seed) {
    if (w.width < 2.0f) return;
    const glm::vec3 up(0, 1, 0);
    // Columns are at least 3.2 wide once the wall is that wide, and they share the full width: a
    // wall of 20 gets 6 columns with a pitch of 3.33, the first centred at -8.33.
    const int columns = std::max(1, int(w.width / 3.2f));
    const float pitch = w.width / float(columns);
    const Color glass = kGlass[seed % std::size(kGlass)];
    // A cornice over the ground floor and a parapet along the roof, a shade darker than the wall.
    quad(m, w.foot + up * kStorey + w.out * kFramePop, w.along * (w.width * 0.5f), up * 0.15f, w.out,
         darker(facade, 0.72f));
    quad(m, w.foot + up * (height - 0.25f) + w.out * kFramePop, w.along * (w.width * 0.5f), up * 0.25f, w.out,
         darker(facade, 0.8f));
    // With an even count this is the column just past the middle.
    const int door = columns / 2;
    for (int c = 0; c < columns; ++c) {
        const float across = -w.width * 0.5f + pitch * (float(c) + 0.5f);
        for (int s = 0; s < storeys; ++s) {
            // Hashing column and storey together gives each cell its own draw; about one pane in
            // six comes out bright.
            const std::uint32_t h = mix(seed ^ std::uint32_t(c * 131 + s * 7919));
            const Color pane = h % 6 == 0 ? kBrightGlass : glass;
            if (s == 0 && w.street) {
                if (c == door) {
                    // Frame and door both stand on the pavement.
                    const glm::vec3 at = w.foot + w.along * across;
                    quad(m, at + up * 1.25f + w.out * kFramePop, w.along * 0.8f, up * 1.25f, w.out, kWindowFrame);
                    quad(m, at + up * 1.15f + w.out * kGlassPop, w.along * 0.65f, up * 1.15f, w.out,
                         kDoors[seed % std::size(kDoors)]);
                } else {
                    add_window(m, w, across, 0.5f, std::min(2.4f, pitch - 0.7f), 1.9f, pane);
                }
                continue;
            }
            // Higher storeys only reach further up, so the column ends here. At a height of 12,
            // storey 3 needs 11.6 but the parapet starts at 11.5, so that wall shows three rows.
            if (float(s) * kStorey + 2.6f > height - 0.5f) break;  // no window through the parapet
            add_window(m, w, across, float(s) * kStorey + 0.9f, std::min(1.3f, pitch - 0.8f), 1.6f, pane);
        }
    }
}

} // namespace

void add_facade(MeshData& m, const Rect& foot, float base, float height, Color facade, unsigned streetSides,
                std::uint32_t seed) {
    const float cx = (foot.xmin + foot.xmax) * 0.5f, cz = (foot.zmin + foot.zmax) * 0.5f;
    const int storeys = std::max(1, int(std::lround(height / kStorey)));
    const Wall walls[] = {
        {{foot.xmin, base, cz}, {0, 0, -1}, {-1, 0, 0}, foot.depth(), (streetSides & kWest) != 0},
        {{foot.xmax, base, cz}, {0, 0, 1}, {1, 0, 0}, foot.depth(), (streetSides & kEast) != 0},
        {{cx, base, foot.zmin}, {1, 0, 0}, {0, 0, -1}, foot.width(), (streetSides & kSouth) != 0},
        {{cx, base, foot.zmax}, {-1, 0, 0}, {0, 0, 1}, foot.width(), (streetSides & kNorth) != 0},
    };
    // Each wall gets its own seed from its index. The loop must bind by reference, because the
    // index is the distance of w from the start of the array.
    for (const Wall& w : walls) add_wall(m, w, storeys, height, facade, mix(seed + std::uint32_t(&w - walls)));
}

void add_street_lamp(MeshData& m, Vector3 foot, Vector3 toRoad) {
    // Built once, on the first call, standing at the origin with its arm along +z; later calls
    // only place copies of it.
    static const MeshData lamp = [] {
        MeshData l;
        shape(l, MeshData::cylinder(0.15f, 0.6f, 8), kLampPost, translate({0, 0.3f, 0}));
        shape(l, MeshData::cylinder(0.07f, 6.0f, 8), kLampPost, translate({0, 3.0f, 0}));
        shape(l, MeshData::box({0.07f, 0.07f, 1.3f}), kLampPost, translate({0, 5.92f, 0.6f}));
        shape(l, MeshData::box({0.3f, 0.14f, 0.6f}), kLampPost, translate({0, 5.86f, 1.25f}));
        shape(l, MeshData::box({0.24f, 0.04f, 0.5f}), kLampGlow, translate({0, 5.78f, 1.25f}));
        return l;
    }();
    // Turns the arm from +z onto toRoad: (1, 0, 0) gives a quarter turn, which carries +z to +x.
    const float yaw = std::atan2(toRoad.x, toRoad.z);
    m.append(lamp, glm::rotate(translate(v3(foot)), yaw, glm::vec3(0, 1, 0)));
}

void add_tree(MeshData& m, Vector3 foot, float height, float crown, std::uint32_t seed) {
    const glm::vec3 at = v3(foot);
    // The trunk runs 0.6 past `height` so that it ends inside the crown instead of just touching
    // it.
    shape(m, MeshData::cylinder(0.2f, height + 0.6f, 8), palette::kTrunk, translate(at + glm::vec3(0, (height + 0.6f) * 0.5f, 0)));
    const float turn = float(mix(seed) % 360u);
    // Applied after each ball's own offset, so the crown turns about the trunk. The same seed
    // gives the same turn.
    const glm::mat4 round = glm::rotate(translate(at), glm::radians(turn), glm::vec3(0, 1, 0));
    const struct { glm::vec3 at; float radius, shade; } balls[] = {
        {{0, height + crown * 0.9f, 0}, crown, 1.0f},
        {{crown * 0.6f, height + crown * 0.5f, crown * 0.2f}, crown * 0.75f, 0.85f},
        {{-crown * 0.5f, height + crown * 0.6f, -crown * 0.35f}, crown * 0.7f, 1.15f},
    };
    for (const auto& b : balls)
        shape(m, MeshData::sphere(b.radius, 10, 7), darker(palette::kCrown, b.shade), round * translate(b.at));
}

void add_road_markings(MeshData& m, Vector3 from, Vector3 to, float halfWidth) {
    const glm::vec3 a = v3(from), b = v3(to), up(0, 1, 0);
    const float length = glm::distance(a, b);
    // `from` and `to` must differ, since their distance is the divisor.
    const glm::vec3 d = (b - a) / length, side(d.z, 0, -d.x);
    const glm::vec3 lift = up * kMarkLift;
    constexpr float kCrossFrom = 0.6f, kCrossLength = 3.0f, kStripe = 0.5f, kLine = 0.15f;
    // Zebra crossings: stripes along the road, a metre apart across it.
    const int stripes = int((halfWidth - 0.8f) / 1.0f);
    for (float end : {0.0f, 1.0f}) {
        const float mid = end == 0 ? kCrossFrom + kCrossLength * 0.5f : length - kCrossFrom - kCrossLength * 0.5f;
        // Stripes are counted out from the centre line: a half width of 5 gives 4 on each side and
        // 9 in all, the outermost ending at 4.25, inside the edge line at 4.65.
        for (int k = -stripes; k <= stripes; ++k)
            quad(m, a + d * mid + side * float(k) + lift, d * (kCrossLength * 0.5f), side * (kStripe * 0.5f), up,
                 kMarking);
    }
    // Lines keep 0.4 clear of the crossings, so they start 4 from each end, and a road of 8 or
    // less has crossings only.
    const float from0 = kCrossFrom + kCrossLength + 0.4f, to0 = length - from0;
    if (to0 <= from0) return;
    for (float s : {-1.0f, 1.0f})
        quad(m, a + d * ((from0 + to0) * 0.5f) + side * (s * (halfWidth - 0.35f)) + lift, d * ((to0 - from0) * 0.5f),
             side * (kLine * 0.5f), up, kMarking);
    constexpr float kDash = 3.0f, kGap = 3.0f;
    // Only whole dashes are drawn. On a road of 84 the lines run from 4 to 80, so dashes start at
    // 5, 11 and so on, and the twelfth and last covers 71 to 74.
    for (float t = from0 + 1.0f; t + kDash <= to0 - 1.0f; t += kDash + kGap)
        quad(m, a + d * (t + kDash * 0.5f) + lift, d * (kDash * 0.5f), side * (kLine * 0.5f), up, kMarking);
}

// Normals need no change, as a shift does not turn them. Each call shifts again, so call it once
// per mesh.
void recentre(MeshData& m, Vector3 origin) {
    const glm::vec3 o = v3(origin);
    for (glm::vec3& p : m.positions) p -= o;
}

} // namespace world::detail
