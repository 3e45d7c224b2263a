/*
 * Builds sounds from seeded random numbers, a sine table and plain float buffers. Envelopes supply
 * the length and shape of burst, thump and ring, which multiply noise or sines into them; recipes
 * mix the pieces with add and close one-shots with finish. Random draws advance one shared state,
 * so their order is part of the sound. Loops go through filterLooped or a wrapped add instead, so
 * that end and start join.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/Envelope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

// Filled once, on first use. The extra entry lets sine read table[i + 1] when i is the last step,
// 4095.
const float* Synth::sineTable() {
    static const auto table = [] {
        std::array<float, kSineTable + 1> t{};
        for (int i = 0; i <= kSineTable; ++i) t[size_t(i)] = float(std::sin(2.0 * std::numbers::pi * i / kSineTable));
        return t;
    }();
    return table.data();
}

Synth::Synth(uint32_t seed) : state_(uint64_t(seed) * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

uint32_t Synth::seedOf(std::string_view name) {
    uint32_t h = 2166136261u; // FNV-1a
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

uint32_t Synth::next() {
    // splitmix64: fixed arithmetic, no library distribution whose output varies between standard libraries.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

// Dropping 8 bits leaves 24, which a float holds exactly. The largest result is 16777215 /
// 16777216, so rounding can never produce 1.
float Synth::uniform() { return float(next() >> 8) * (1.f / 16777216.f); }

int Synth::pick(int count) { return count <= 0 ? 0 : int(next() % uint32_t(count)); }

int Synth::frames(double seconds) { return std::max(0, int(std::lround(seconds * kRate))); }

double Synth::noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

// Mixes src into dst and never resizes dst. With wrap, 5 samples added at offset 8 of a 10-sample
// buffer go to 8, 9, 0, 1 and 2, and a src longer than dst goes round several times. Without wrap,
// whatever falls outside is dropped.
void Synth::add(Buffer& dst, const Buffer& src, long offset, float gain, bool wrap) {
    const long n = long(dst.size());
    if (n == 0) return;
    long from = 0; // index into src
    while (from < long(src.size())) {
        long j = offset + from;
        if (wrap) j = ((j % n) + n) % n;
        else if (j >= n) return;
        else if (j < 0) {
            // Skips to the sample that lands on 0: an offset of -3 moves from to 3.
            from -= j;
            continue;
        }
        // One contiguous run up to the end of dst; a wrapped add goes round again from the start.
        const long run = std::min(long(src.size()) - from, n - j);
        for (long k = 0; k < run; ++k) dst[size_t(j + k)] += src[size_t(from + k)] * gain;
        from += run;
    }
}

void Synth::scale(Buffer& buf, float gain) {
    for (float& s : buf) s *= gain;
}

float Synth::peak(const Buffer& buf) {
    float p = 0.f;
    for (float s : buf) p = std::max(p, std::fabs(s));
    return p;
}

void Synth::normalize(Buffer& buf, float peakLevel) {
    const float p = peak(buf);
    // A silent buffer is left alone, which avoids dividing by zero.
    if (p > 0.f) scale(buf, peakLevel / p);
}

void Synth::fadeOut(Buffer& buf, int frames) {
    const int n = int(buf.size());
    frames = std::min(frames, n);
    // Counts back from the end, so the last sample becomes exactly zero. A buffer shorter than the
    // fade is faded over its whole length.
    for (int i = 0; i < frames; ++i) buf[size_t(n - 1 - i)] *= float(i) / float(frames);
}

Synth::Buffer Synth::finish(Buffer buf, float peakLevel) {
    normalize(buf, peakLevel);
    fadeOut(buf, frames(0.004));
    return buf;
}

void Synth::foldTail(Buffer& loop, const Buffer& tail) {
    const size_t n = std::min(loop.size(), tail.size());
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);
        // The squares of the two weights sum to 1. At the first sample the tail has full weight
        // and the loop none, so the start carries on from the loop's end.
        const float in = float(std::sin(t * std::numbers::pi / 2));
        const float out = float(std::cos(t * std::numbers::pi / 2));
        loop[i] = loop[i] * in + tail[i] * out;
    }
}

} // namespace engine

namespace engine {

// At least one cycle is kept, however low the pitch. 1.3 Hz over 2 s is 2.6 cycles, rounded to 3,
// which gives 1.5 Hz.
double Synth::wholeCycles(double hz, double seconds) { return std::max(1.0, std::round(hz * seconds)) / seconds; }

Synth::Buffer Synth::loopNoise(int frames, Biquad filter) {
    Buffer out(size_t(std::max(0, frames)));
    for (float& x : out) x = noise();
    filterLooped(out, filter);
    return out;
}

void Synth::filterLooped(Buffer& buf, Biquad filter) {
    // The first pass leaves the filter in the state it has at the loop's end, which is where playback re-enters.
    for (float s : buf) filter.process(s);
    for (float& s : buf) s = filter.process(s);
}

Synth::Buffer Synth::burst(double seconds, Biquad filter, double attack, double decay) {
    Buffer out = Envelope::strikeCurve(frames(seconds), attack, decay, kRate);
    // Draws one random number a frame, so a longer burst also shifts every later draw.
    for (float& x : out) x *= filter.process(noise());
    return out;
}

Synth::Buffer Synth::thump(double seconds, double fromHz, double toHz, double decay) {
    Buffer out = Envelope::strikeCurve(frames(seconds), 0.002, decay, kRate);
    double phase = 0, hz = fromHz;
    // Both pitches and the decay must be above zero. A thump from 150 to 45 Hz with a decay of 0.3
    // s passes about 82 Hz at 0.15 s, then holds 45 Hz once the decay time is over.
    const double glide = std::pow(toHz / fromHz, 1.0 / (decay * kRate)); // the pitch falls by this each frame
    const int gliding = frames(decay);
    for (size_t i = 0; i < out.size(); ++i) {
        phase += hz / kRate;
        if (int(i) < gliding) hz *= glide;
        out[i] *= sine(phase);
    }
    return out;
}

Synth::Buffer Synth::ring(double seconds, const std::vector<double>& hz, double decay) {
    Buffer out(size_t(frames(seconds)));
    for (size_t k = 0; k < hz.size(); ++k) {
        // With a decay of 0.35 s the second partial gets 0.25 s at half level, and the fourth
        // about 0.16 s at a quarter.
        const double d = decay / (1.0 + 0.4 * double(k)); // higher partials die sooner
        const float g = 1.f / float(k + 1);
        const auto env = Envelope::strikeCurve(int(out.size()), 0.001, d, kRate);
        for (size_t i = 0; i < out.size(); ++i) out[i] += g * sine(hz[k] * Synth::seconds(int(i))) * env[i];
    }
    return out;
}

} // namespace engine
