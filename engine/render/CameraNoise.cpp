/*
 * Turns a time into a small shake by reading smooth noise along a line, and hands its tuning
 * fields to a reflection visitor by name. Sampling keeps no state, so the same time and settings
 * give the same offset.
 */
#include "engine/render/CameraNoise.h"

#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"

namespace engine {

void CameraNoise::sample(float t, Vector3& position, Quaternion& rotation) const {
    position = Vector3::zero();
    rotation = Quaternion::identity();
    // The outputs are already reset here, so a still camera never keeps the caller's old values.
    if (amplitudeGain == 0.f) return;
    // At t = 10, frequency 2 and gain 1.5 this reads the noise at x = 30.
    const float x = t * frequency * frequencyGain;
    // Six channels of one noise field, each on its own row so they wander independently; centred on 0.
    auto channel = [x](int row) { return Mathf::PerlinNoise(x, 17.31f * float(row + 1)) * 2.f - 1.f; };
    position = Vector3{channel(0) * positionAmplitude.x, channel(1) * positionAmplitude.y,
                       channel(2) * positionAmplitude.z} * amplitudeGain;
    const Vector3 euler = Vector3{channel(3) * rotationAmplitude.x, channel(4) * rotationAmplitude.y,
                                  channel(5) * rotationAmplitude.z} * amplitudeGain;
    rotation = Quaternion::Euler(euler);
}

void CameraNoise::reflect(Reflect& r) {
    r.field("amplitudeGain", amplitudeGain);
    r.field("frequencyGain", frequencyGain);
    r.field("positionAmplitude", positionAmplitude);
    r.field("rotationAmplitude", rotationAmplitude);
    r.field("frequency", frequency);
}

} // namespace engine
