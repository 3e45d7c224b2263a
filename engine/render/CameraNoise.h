#pragma once
// CameraNoise: the procedural shake of a virtual camera, scaled by an amplitude gain (0 keeps it still).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Reflect;

struct CameraNoise {
    float amplitudeGain = 0.f;   // what camera shakes drive
    float frequencyGain = 1.f;
    // The profile: wobble per unit of gain, in metres along the camera's axes and degrees about them.
    Vector3 positionAmplitude{0.02f, 0.02f, 0.01f};
    Vector3 rotationAmplitude{0.5f, 0.5f, 0.25f};
    float frequency = 2.f;       // how fast the wobble wanders, per second of game time

    // The offset at game time `t`, in the camera's own frame; zero while the gain is 0.
    void sample(float t, Vector3& position, Quaternion& rotation) const;

    void reflect(Reflect& r);
};

} // namespace engine
