/*
 * Rebuilds one triangle list from the scene's trails and particles, with each piece turned towards
 * the given eye point. BuildEffectMesh empties the mesh, filters components by activity and layer,
 * and sends them to a ribbon or a particle builder; both write through quad(). The result holds
 * for that one eye and moment, so another camera needs its own build.
 */
#include "engine/render/EffectMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MathConvert.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

bool on_layer(const Component& c, int mask) {
    const int l = c.gameObject()->layer;
    // The range test comes first because shifting by a negative count or by 32 is undefined.
    return l >= 0 && l < 32 && (mask & (1 << l)) != 0;
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Takes the corners in order around the quad and splits it along a-c. Corners a and b get the
// first colour, c and d the second, so colour blends along a ribbon.
void quad(DynamicMesh& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Color& ca, const Color& cb) {
    const glm::vec4 ga = toGlm(ca), gb = toGlm(cb);
    out.add(toGlm(a), ga);
    out.add(toGlm(b), ga);
    out.add(toGlm(c), gb);
    out.add(toGlm(a), ga);
    out.add(toGlm(c), gb);
    out.add(toGlm(d), gb);
}

// A strip along the points, each section as wide as its age allows, turned to face the eye.
void trail_ribbon(const TrailRenderer& t, Vector3 eye, float now, DynamicMesh& out) {
    std::vector<TrailRenderer::Point> pts = t.points();
    // The current head joins a copy of the points with age 0, so the ribbon reaches the moving
    // object without changing the stored trail.
    pts.push_back({t.head(), now});
    if (pts.size() < 2 || t.time <= 0) return;
    auto side = [&](size_t i) {
        // The direction runs from the previous point to the next, which smooths corners; at either
        // end the point itself stands in for the missing neighbour.
        const Vector3 along = pts[std::min(i + 1, pts.size() - 1)].position - pts[i > 0 ? i - 1 : 0].position;
        Vector3 across = Vector3::Cross(along, eye - pts[i].position).normalized();
        const float f = std::clamp((now - pts[i].bornAt) / t.time, 0.f, 1.f);
        // Half the width goes to each side: from 0.4 to 0 over 2 seconds, a point aged 1 has f =
        // 0.5, width 0.2 and an offset of 0.1.
        return across * ((t.startWidth + (t.endWidth - t.startWidth) * f) * 0.5f);
    };
    auto color = [&](size_t i) { return mix(t.startColor, t.endColor, std::clamp((now - pts[i].bornAt) / t.time, 0.f, 1.f)); };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vector3 s0 = side(i), s1 = side(i + 1);
        quad(out, pts[i].position - s0, pts[i].position + s0, pts[i + 1].position + s1, pts[i + 1].position - s1,
             color(i), color(i + 1));
    }
}

void particle_quads(const ParticleSystem& ps, Vector3 eye, float now, DynamicMesh& out) {
    for (const ParticleSystem::Particle& p : ps.particles()) {
        const float age = now - p.bornAt;
        const float f = ps.startLifetime > 0 ? std::clamp(age / ps.startLifetime, 0.f, 1.f) : 1.f;
        const Vector3 at = ps.ParticlePosition(p, age);
        const Vector3 view = (eye - at).normalized();
        Vector3 right = Vector3::Cross(Vector3::up(), view).normalized();
        // Seen from straight above or below, the view is parallel to up and the cross product
        // vanishes, so a fixed axis replaces it.
        if (right.magnitude() < 0.5f) right = Vector3::right();
        const Vector3 up = Vector3::Cross(view, right);
        const float h = ps.startSize * 0.5f;
        Color c = ps.startColor;
        c.a *= 1 - f;
        quad(out, at - right * h - up * h, at + right * h - up * h, at + right * h + up * h, at - right * h + up * h, c, c);
    }
}

} // namespace

void BuildEffectMesh(Vector3 eye, int cullingMask, DynamicMesh& out) {
    out.clear();
    const float now = Time::time;
    for (const TrailRenderer* t : World::get().find_all<TrailRenderer>())
        if (t->isActiveAndEnabled() && on_layer(*t, cullingMask)) trail_ribbon(*t, eye, now, out);
    // Tests the object rather than the component's enabled state, so particles already born go on
    // showing after the system is disabled.
    for (const ParticleSystem* p : World::get().find_all<ParticleSystem>())
        if (!p->particles().empty() && p->gameObject()->activeInHierarchy() && on_layer(*p, cullingMask))
            particle_quads(*p, eye, now, out);
}

} // namespace engine
