/*
 * Turns a source's place and motion relative to the hearer into a gain, a pan and a pitch factor.
 * Spatialize measures the distance, gets the attenuation from RolloffGain, then takes pan and
 * Doppler from the direction. The blend scales how far each result moves from its neutral value.
 */
#include "engine/audio/Spatial.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kSpeedOfSound = 343.f;
// Teleports and respawns make huge speeds for one frame; a factor of two either way is plenty for real motion.
constexpr float kMaxDoppler = 2.f;
} // namespace

float RolloffGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    // A floor above zero keeps lo / d finite, and hi is never below lo, as clamp requires. With a
    // minimum of 1, a distance of 4 gives 0.25.
    const float lo = std::max(minDistance, 1e-4f);
    const float hi = std::max(maxDistance, lo);
    const float d = std::clamp(distance, lo, hi);
    if (mode == AudioRolloffMode::Linear) return hi > lo ? (hi - d) / (hi - lo) : 1.f;
    return lo / d;
}

SpatialMix Spatialize(const SpatialSettings& s, Vector3 position, Vector3 velocity, const Hearer& hearer) {
    SpatialMix out;
    const float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    if (blend <= 0.f) return out;

    const Vector3 offset = position - hearer.position;
    const float distance = offset.magnitude();
    const float gain3d = RolloffGain(s.rolloff, s.minDistance, s.maxDistance, distance);
    out.gain = 1.f + (gain3d - 1.f) * blend;
    // There is no direction this close, so pan and pitch stay neutral.
    if (distance < 1e-4f) return out;

    const Vector3 local = Quaternion::Inverse(hearer.rotation) * offset;
    out.pan = std::clamp(local.x / distance, -1.f, 1.f) * blend;

    if (s.dopplerLevel > 0.f) {
        const Vector3 away = offset / distance;
        // Capping both speeds at 90% of sound keeps the divisor below positive.
        const float limit = kSpeedOfSound * 0.9f;
        const float towardSource = std::clamp(Vector3::Dot(hearer.velocity, away), -limit, limit);
        const float awayFromHearer = std::clamp(Vector3::Dot(velocity, away), -limit, limit);
        float factor = (kSpeedOfSound + towardSource) / (kSpeedOfSound + awayFromHearer);
        factor = std::clamp(factor, 1.f / kMaxDoppler, kMaxDoppler);
        out.pitch = std::max(0.f, 1.f + (factor - 1.f) * s.dopplerLevel * blend);
    }
    return out;
}

} // namespace engine
