/*
 * Computes loudness over time, either for a single moment or as a whole table of frames. The
 * tables replace the exponential of each frame with one multiplication, since equal time steps
 * shrink an exponential by an equal ratio.
 */
#include "engine/audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kFall = 4.6; // e^-4.6 is about 1%

float held(const Envelope& e, double t) {
    // An attack of 0 never gets here for t of 0 or more, so there is no division by zero.
    if (t < e.attack) return float(t / e.attack);
    const double d = e.decay > 0 ? std::exp(-kFall * (t - e.attack) / e.decay) : 0.0;
    return float(e.sustain + (1.0 - e.sustain) * d);
}
} // namespace

float Envelope::at(double t, double gate) const {
    if (t < 0) return 0.f;
    if (t < gate) return held(*this, t);
    // The fade starts from the level at the gate, whatever it was: an attack of 0.1 cut by a gate
    // at 0.05 fades from 0.5, and halfway through the release stands at 0.25.
    if (release <= 0 || t >= gate + release) return 0.f;
    // Linear in the release so it reaches exact silence.
    return held(*this, gate) * float(1.0 - (t - gate) / release);
}

std::vector<float> Envelope::curve(double gate, int sampleRate) const {
    const int frames = int(std::ceil(end(gate) * sampleRate));
    std::vector<float> out(static_cast<size_t>(std::max(0, frames)));
    const double fall = decay > 0 ? std::exp(-kFall / (decay * sampleRate)) : 0.0;
    const float released = held(*this, gate);
    double d = -1; // the decay factor, started at the first frame past the attack
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        if (t >= gate) {
            out[size_t(i)] = release > 0 ? std::max(0.f, released * float(1.0 - (t - gate) / release)) : 0.f;
        } else if (t < attack) {
            out[size_t(i)] = float(t / attack);
        } else {
            // The first frame past the attack takes a real exponential, because the attack may end
            // between two frames. The factor is never negative afterwards, so -1 can mark that it
            // has not started.
            d = d < 0 ? (decay > 0 ? std::exp(-kFall * (t - attack) / decay) : 0.0) : d * fall;
            out[size_t(i)] = float(sustain + (1.0 - sustain) * d);
        }
    }
    return out;
}

std::vector<float> Envelope::strikeCurve(int frames, double attack, double decay, int sampleRate) {
    std::vector<float> out(static_cast<size_t>(std::max(0, frames)));
    // decay must be above 0 here; unlike curve, there is no branch for zero.
    const double fall = std::exp(-kFall / (decay * sampleRate));
    double d = -1;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        if (t < attack) {
            out[size_t(i)] = float(t / attack);
            continue;
        }
        d = d < 0 ? std::exp(-kFall * (t - attack) / decay) : d * fall;
        out[size_t(i)] = float(d);
    }
    return out;
}

float Envelope::strike(double t, double attack, double decay) {
    if (t < 0) return 0.f;
    if (t < attack) return float(t / attack);
    // The 1% level comes at attack + decay, as the fall is timed from the end of the attack.
    return float(std::exp(-kFall * (t - attack) / decay));
}

} // namespace engine
