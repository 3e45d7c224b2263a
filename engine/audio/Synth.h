#pragma once
// Synth: deterministic building blocks for procedural sounds: seeded noise, oscillators and buffer work.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/Biquad.h"

namespace engine {

class Synth {
public:
    static constexpr int kRate = 48000;
    using Buffer = std::vector<float>;

    explicit Synth(uint32_t seed);
    // A seed from a name, so a clip sounds the same whatever order clips are made in.
    static uint32_t seedOf(std::string_view name);

    // Random numbers from the seed alone: the same on every machine and every run.
    uint32_t next();
    float uniform();                       // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    float noise() { return range(-1.f, 1.f); }
    int pick(int count);                   // [0, count)

    static int frames(double seconds);
    static double seconds(int frames) { return double(frames) / kRate; }

    // Waveforms of a phase counted in cycles. Inline: the music calls them tens of millions of times.
    // The fraction of a cycle, in [0, 1); a truncation is much cheaper than floor() on plain x86-64.
    static double cycle(double phase) {
        const double p = phase - double(int64_t(phase));
        if (p >= 0) return p;
        const double q = p + 1.0;
        return q < 1.0 ? q : 0.0; // a tiny negative fraction would round up to a whole cycle
    }
    static float sine(double phase) {
        const double x = cycle(phase) * kSineTable;
        const int i = int(x);
        const float t = float(x - i);
        const float* table = sineTable();
        return table[i] + (table[i + 1] - table[i]) * t;
    }
    static float triangle(double phase) {
        const double p = cycle(phase);
        return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }
    static float saw(double phase) { return float(2.0 * cycle(phase) - 1.0); }
    static float square(double phase, double duty = 0.5) { return cycle(phase) < duty ? 1.f : -1.f; }

    static double noteHz(double midiNote);

    // Buffer work. `wrap` adds what runs past the end back at the start, for loops.
    static void add(Buffer& dst, const Buffer& src, long offset, float gain = 1.f, bool wrap = false);
    static void scale(Buffer& buf, float gain);
    static float peak(const Buffer& buf);
    static void normalize(Buffer& buf, float peakLevel);
    static void fadeOut(Buffer& buf, int frames);
    // The last step of a one-shot: brought to `peakLevel`, with a short fade so it never ends on a click.
    static Buffer finish(Buffer buf, float peakLevel);
    // Adds `tail` (what was made past the loop's end) into the head with an equal-power crossfade.
    static void foldTail(Buffer& loop, const Buffer& tail);
    // A frequency near `hz` that completes whole cycles in `seconds`, so a loop's last sample runs into its first.
    static double wholeCycles(double hz, double seconds);
    // Filtered noise that is itself a loop: circular white noise filtered as if playing forever.
    Buffer loopNoise(int frames, Biquad filter);
    // Filters a loop as if it had been playing forever, so the filtered loop still joins up.
    static void filterLooped(Buffer& buf, Biquad filter);

    // Common pieces of sound effects, `seconds` long.
    // White noise through `filter`, shaped by a struck envelope.
    Buffer burst(double seconds, Biquad filter, double attack, double decay);
    // A sine whose pitch falls exponentially from `fromHz` to `toHz`: kicks, thuds, booms.
    static Buffer thump(double seconds, double fromHz, double toHz, double decay);
    // Decaying sine partials at the given frequencies: bells, metal, glass.
    static Buffer ring(double seconds, const std::vector<double>& hz, double decay);

private:
    static constexpr int kSineTable = 4096;
    // One cycle of a sine, with the first value repeated at the end for interpolation.
    static const float* sineTable();

    uint64_t state_;
};

} // namespace engine
