/*
 * Turns a cutoff and a resonance into the coefficients that process runs on, and can do so again
 * mid-stream because the sample history is untouched.
 */
#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Biquad::Biquad(Kind kind, double hz, double q, int sampleRate) : kind_(kind), q_(q), rate_(sampleRate) { tune(hz, q); }

void Biquad::tune(double hz, double q) {
    q_ = std::max(0.05, q);
    // Keeps the cutoff below half the sample rate: at 48000 Hz the ceiling is 21600 Hz.
    hz = std::clamp(hz, 5.0, rate_ * 0.45);
    const double w = 2.0 * std::numbers::pi * hz / rate_;
    const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q_);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind_) {
    case Kind::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = b0; break;
    case Kind::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = b0; break;
    case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break; // peak gain 1
    }
    const double a0 = 1 + alpha;
    // Dividing through by a0 lets process work without a sixth coefficient.
    b0_ = float(b0 / a0);
    b1_ = float(b1 / a0);
    b2_ = float(b2 / a0);
    a1_ = float(-2 * cw / a0);
    a2_ = float((1 - alpha) / a0);
}

} // namespace engine
