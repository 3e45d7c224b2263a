// City and ocean ambience: long seamless loops, beds of looped noise with events wrapped around the seam.
#include <cmath>

#include "engine/audio/ClipRecipes.h"
#include "engine/audio/Envelope.h"

namespace engine {

namespace {
using Buffer = Synth::Buffer;
using Kind = Biquad::Kind;
constexpr double kPi = 3.14159265358979;

// A car passing at a distance: band noise that swells and falls as its pitch drops.
Buffer passBy(Synth& s, double seconds) {
    Buffer out(size_t(Synth::frames(seconds)));
    Biquad band(Kind::BandPass, 900, 0.9);
    const double high = s.range(800, 1100);
    for (size_t i = 0; i < out.size(); ++i) {
        const double u = Synth::seconds(int(i)) / seconds;
        // The band is retuned every 64 samples, starting before the first one. It slides down to
        // 65% of its start, for example from 1000 to 650 Hz.
        if (i % 64 == 0) band.tune(high * (1.0 - 0.35 * u));
        // The squared half sine is zero at both ends, so a car mixed into the bed brings no click.
        const double swell = std::sin(u * kPi);
        out[i] = band.process(s.noise()) * float(swell * swell);
    }
    return out;
}

Buffer horn(double hz) {
    Buffer out(size_t(Synth::frames(0.4)));
    Biquad soft(Kind::LowPass, 1100);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // Fades in over 20 ms and out over the last 50 ms: at t = 0.375 the second factor is 0.025
        // / 0.05 = 0.5.
        const float env = float(std::min(1.0, t / 0.02) * std::min(1.0, (0.4 - t) / 0.05));
        out[i] = soft.process(Synth::square(hz * t) + Synth::square(hz * 1.26 * t)) * env;
    }
    return out;
}

Buffer chirp(Synth& s) {
    Buffer out(size_t(Synth::frames(0.3)));
    const double hz = s.range(2800, 3600);
    // Three 60 ms notes start at 0, 0.09 and 0.18 s, so the last ends at 0.24 s, inside the 0.3 s
    // buffer.
    for (int k = 0; k < 3; ++k) {
        double phase = 0;
        for (int i = 0; i < Synth::frames(0.06); ++i) {
            const double t = Synth::seconds(i);
            // Phase counts cycles and is summed sample by sample because the pitch moves: it
            // climbs to 1.3 times hz by the end of a note. Multiplying the current pitch by t
            // instead would overshoot that sweep.
            phase += hz * (1.0 + 5.0 * t) / Synth::kRate;
            out[size_t(Synth::frames(0.09 * k) + i)] += Synth::sine(phase) * float(std::sin(t / 0.06 * kPi));
        }
    }
    return out;
}

Buffer city(Synth& s) {
    const double seconds = 12.0;
    const int n = Synth::frames(seconds);
    const Buffer rumble = s.loopNoise(n, Biquad(Kind::LowPass, 180));
    const Buffer traffic = s.loopNoise(n, Biquad(Kind::BandPass, 700, 0.5));
    // Over 12 s these make 2 and 3 full cycles, so the traffic swell meets itself at the seam.
    // Changing the length or rates must keep the counts whole.
    const double slow = Synth::wholeCycles(1.0 / 6, seconds), slower = Synth::wholeCycles(1.0 / 4, seconds);
    Buffer out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = Synth::seconds(i);
        const float swell = 0.6f + 0.25f * Synth::sine(slow * t) + 0.15f * Synth::sine(slower * t + 0.3);
        out[size_t(i)] = rumble[size_t(i)] * 4.f + traffic[size_t(i)] * 1.5f * swell;
    }
    for (int k = 0; k < 5; ++k) {
        const long at = Synth::frames(s.range(0.f, float(seconds)));
        const double length = s.range(2.5f, 4.f);
        // A car starting at 11 s and lasting 3 s runs 2 s past the end; that part wraps onto the
        // start of the loop.
        Synth::add(out, passBy(s, length), at, 0.5f, true);
    }
    Synth::add(out, horn(s.range(380, 440)), Synth::frames(3.7), 0.04f, true);
    Synth::add(out, horn(s.range(300, 340)), Synth::frames(9.2), 0.03f, true);
    for (int k = 0; k < 3; ++k) {
        const long at = Synth::frames(s.range(0.f, float(seconds)));
        Synth::add(out, chirp(s), at, 0.03f, true);
    }
    // The gains above only set the balance between the layers; this step sets the final level.
    Synth::normalize(out, 0.5f);
    return out;
}

// One wave: the water gathers, breaks, and the foam hisses away.
Buffer wave(Synth& s, double seconds) {
    Buffer out(size_t(Synth::frames(seconds)));
    Biquad body(Kind::LowPass, 300, 0.7);
    Biquad foam(Kind::HighPass, 2500);
    const double rise = s.range(1.4f, 2.f);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Synth::seconds(int(i));
        // Rises along a quarter sine to 1 at the break, then decays from that same 1, so the two
        // halves join without a jump. exp(-4.6) leaves about 1% at the end.
        const double u = t < rise ? std::sin(t / rise * kPi / 2) : std::exp(-(t - rise) * 4.6 / (seconds - rise));
        // Brings the foam down to zero at the end, where u alone would leave a remainder. The
        // outer max removes a tiny negative from rounding near pi.
        const double tail = std::max(0.0, std::sin(std::min(1.0, t / seconds) * kPi));
        // The cutoff follows the wave's strength, from 250 Hz when still to 2250 Hz at the break,
        // so louder water is also brighter.
        if (i % 64 == 0) body.tune(250 + 2000 * u * u);
        const float water = body.process(s.noise()) * float(u * u);
        out[i] = water + foam.process(s.noise()) * float(0.25 * tail * u);
    }
    return out;
}

Buffer ocean(Synth& s) {
    const double seconds = 16.0;
    const int n = Synth::frames(seconds);
    Buffer out = s.loopNoise(n, Biquad(Kind::LowPass, 400));
    Synth::scale(out, 1.5f);
    double at = 0;
    // Waves last at least 4.5 s but start at most 4.4 s apart, so each overlaps the next. The last
    // one starts before 15 s and wraps its remainder over the first.
    while (at < seconds - 1.0) {
        const double length = s.range(4.5f, 5.5f);
        Synth::add(out, wave(s, length), Synth::frames(at), 0.8f, true);
        at += s.range(3.4f, 4.4f);
    }
    Synth::normalize(out, 0.5f);
    return out;
}
} // namespace

void addAmbienceRecipes(RecipeBook& book) {
    book["ambience_city_loop"] = {city, true};
    book["ambience_ocean_loop"] = {ocean, true};
}

} // namespace engine
