/*
 * Stores tyre mark sections in a fixed ring and turns them into quads. AddSkidMark writes a
 * section and links it to the previous one by running number; LateUpdate rebuilds the whole mesh
 * if a section was added. A running number modulo the ring size gives the slot, so an old number
 * can point to a slot that has since been reused, and the rebuild leaves such links out.
 */
#include "game/vehicles/Skidmarks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

void Skidmarks::MarkSection::reflect(Reflect& r) {
    r.field("pos", pos);
    r.field("normal", normal);
    r.field("posl", posl);
    r.field("posr", posr);
    r.field("intensity", intensity);
    r.field("lastIndex", lastIndex);
}

Mesh* Skidmarks::mesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

void Skidmarks::Awake() {
    // A maxMarks of zero or less gives an empty ring, and AddSkidMark then returns -1.
    skidmarks.assign(size_t(std::max(maxMarks, 0)), MarkSection{});
    if (auto* filter = GetComponent<MeshFilter>(); filter && !filter->mesh) filter->mesh = std::make_shared<Mesh>();
}

// The vertices hold world positions, so any offset or turn of this object would shift the marks.
void Skidmarks::Start() { transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity()); }

void Skidmarks::LateUpdate() {
    if (updated) UpdateSkidmarksMesh();
}

int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0 || skidmarks.empty()) return -1;
    const int ring = int(skidmarks.size());
    MarkSection& curr = skidmarks[size_t(numMarks % ring)];
    curr.pos = pos + normal * groundOffset;
    curr.normal = normal;
    curr.intensity = intensity;
    curr.lastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& last = skidmarks[size_t(lastIndex % ring)];
        const Vector3 d = curr.pos - last.pos;
        // The cross product points sideways to the travel direction. With the default markWidth of
        // 0.275 each edge lies 0.1375 from the centre.
        const Vector3 x = Vector3::Cross(d, normal).normalized();
        const Vector3 half = x * (markWidth * 0.5f);
        curr.posl = curr.pos + half;
        curr.posr = curr.pos - half;
        curr.tangent = {x.x, x.y, x.z, 1};
        // The first section of a strip has no direction until its successor arrives, so its edges
        // are filled in here.
        if (last.lastIndex == -1) {
            last.tangent = curr.tangent;
            last.posl = last.pos + half;
            last.posr = last.pos - half;
        }
    }
    updated = true;
    return numMarks++;
}

void Skidmarks::UpdateSkidmarksMesh() {
    updated = false;
    Mesh* m = mesh();
    if (!m) return;
    m->Clear();
    const int ring = int(skidmarks.size());
    const int live = std::min(numMarks, ring);
    // With a ring of 1024 and numMarks at 1030, section 6 is the oldest still stored, and a link
    // has to be above 6 to be drawn.
    auto draws = [&](const MarkSection& s) { return s.lastIndex != -1 && s.lastIndex > numMarks - ring; };
    size_t quads = 0;
    for (int i = 0; i < live; ++i) quads += draws(skidmarks[size_t(i)]);
    std::vector<Vector3> vertices(4 * quads), normals(4 * quads);
    std::vector<Vector4> tangents(4 * quads);
    std::vector<Color> colors(4 * quads);
    std::vector<Vector2> uvs(4 * quads);
    std::vector<int> triangles(6 * quads);
    size_t k = 0;
    for (int i = 0; i < live; ++i) {
        const MarkSection& curr = skidmarks[size_t(i)];
        if (!draws(curr)) continue;
        const MarkSection& last = skidmarks[size_t(curr.lastIndex % ring)];
        const size_t v = 4 * k;
        vertices[v] = last.posl;
        vertices[v + 1] = last.posr;
        vertices[v + 2] = curr.posl;
        vertices[v + 3] = curr.posr;
        normals[v] = normals[v + 1] = last.normal;
        normals[v + 2] = normals[v + 3] = curr.normal;
        tangents[v] = tangents[v + 1] = last.tangent;
        tangents[v + 2] = tangents[v + 3] = curr.tangent;
        // Black with the intensity as alpha, so a mark fades between two sections of different
        // strength.
        colors[v] = colors[v + 1] = Color{0, 0, 0, last.intensity};
        colors[v + 2] = colors[v + 3] = Color{0, 0, 0, curr.intensity};
        uvs[v] = {0, 0};
        uvs[v + 1] = {1, 0};
        uvs[v + 2] = {0, 1};
        uvs[v + 3] = {1, 1};
        const int b = int(v);
        // Two triangles sharing the edge from the old right corner to the new left one.
        const int tri[6] = {b, b + 2, b + 1, b + 2, b + 3, b + 1};
        std::copy(tri, tri + 6, triangles.begin() + long(6 * k));
        ++k;
    }
    m->set_vertices(std::move(vertices));
    m->set_normals(std::move(normals));
    m->set_tangents(std::move(tangents));
    m->set_triangles(std::move(triangles));
    m->set_colors(std::move(colors));
    m->set_uv(std::move(uvs));
}

void Skidmarks::reflect(Reflect& r) {
    r.field("maxMarks", maxMarks);
    r.field("markWidth", markWidth);
    r.field("groundOffset", groundOffset);
    r.field("numMarks", numMarks);
    r.field("updated", updated);
    r.method("AddSkidMark", &Skidmarks::AddSkidMark);
}
