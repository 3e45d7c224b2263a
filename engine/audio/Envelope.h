#pragma once
// Envelope: the loudness contour of a sound: attack, decay to a sustain level, release after the gate closes.
#include <vector>

namespace engine {

struct Envelope {
    double attack = 0.005; // seconds to full level
    double decay = 0.2;    // seconds to fall most of the way (to about 1%) toward the sustain level
    float sustain = 0.f;
    double release = 0.05; // seconds to fade out after the gate

    // Level at time t (seconds from the start) of a sound held for `gate` seconds.
    float at(double t, double gate) const;
    // When the sound has faded out.
    double end(double gate) const { return gate + release; }

    // The level of every frame from the start to end(gate): the same as at(), made without an exp per frame.
    std::vector<float> curve(double gate, int sampleRate = 48000) const;

    // A struck sound: quick attack, then an exponential fall that reaches about 1% after `decay`.
    static float strike(double t, double attack, double decay);
    // strike() for `frames` frames from the start.
    static std::vector<float> strikeCurve(int frames, double attack, double decay, int sampleRate = 48000);
};

} // namespace engine
