#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// A small generator of its own: particles must not draw from the game's seeded source.
float next_unit(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s & 0xffffff) / float(0xffffff);
}

} // namespace

void ParticleSystem::Burst(int count) {
    const Vector3 at = transform()->position();
    const Vector3 fwd = transform()->forward();
    for (int i = 0; i < count; ++i) {
        // Spread over a half sphere around the facing, so a hit sprays off its surface.
        const float u = next_unit(spray_) * 2 - 1, a = next_unit(spray_) * 2 * Mathf::PI;
        const float r = std::sqrt(std::max(0.f, 1 - u * u));
        Vector3 d{r * std::cos(a), u, r * std::sin(a)};
        if (Vector3::Dot(d, fwd) < 0) d = d - fwd * (2 * Vector3::Dot(d, fwd));
        const float speed = startSpeed * (0.5f + 0.5f * next_unit(spray_));
        particles_.push_back({at, d * speed, Time::time});
    }
}

Vector3 ParticleSystem::ParticlePosition(const Particle& p, float age) const {
    return p.position + p.velocity * age + Physics::gravity * (0.5f * gravityModifier * age * age);
}

void ParticleSystem::LateUpdate() {
    const float now = Time::time;
    std::erase_if(particles_, [&](const Particle& p) { return now - p.bornAt >= startLifetime; });
    if (stopAction == StopAction::Destroy && played_ && !isPlaying() && particles_.empty()) Destroy(gameObject());
}

} // namespace engine
