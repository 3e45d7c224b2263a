#pragma once
// Spatial: how far, from which side and how fast a 3D sound is heard: gain, pan and Doppler pitch.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear };

struct SpatialSettings {
    float spatialBlend = 0.f;   // 0: plain 2D, 1: fully 3D
    float minDistance = 1.f;    // full volume up to here
    float maxDistance = 500.f;  // logarithmic: the volume stops falling here; linear: silent from here
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.f;
};

struct Hearer {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 velocity;
};

struct SpatialMix {
    float gain = 1.f;
    float pan = 0.f;    // -1 left .. 1 right
    float pitch = 1.f;  // Doppler factor on the source's own pitch
};

// The distance attenuation alone, 0..1.
float RolloffGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

// A source at `position` moving at `velocity`, heard by `hearer`.
SpatialMix Spatialize(const SpatialSettings& s, Vector3 position, Vector3 velocity, const Hearer& hearer);

} // namespace engine
