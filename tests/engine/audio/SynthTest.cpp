/*
 * Checks sound generation numerically, since the results are samples and gains with no golden
 * audio to compare. Filters are driven with sine waves and judged by their settled peak, envelopes
 * are sampled at chosen times, and noise and loop frequencies are tested for joining end to start.
 * Tolerances leave room for rounding, while silence is compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/Biquad.h"
#include "engine/audio/Envelope.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {
// Level of a sine of `hz` after the filter has settled.
float gainAt(Biquad filter, double hz) {
    float peak = 0;
    for (int i = 0; i < 48000; ++i) {
        const float y = filter.process(float(std::sin(2 * std::numbers::pi * hz * i / 48000)));
        // The first half second is left out because the filter's start-up transient could exceed
        // the settled level and be taken for the peak.
        if (i > 24000) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}
} // namespace

TEST(Synth, TheSameSeedGivesTheSameNumbers) {
    Synth a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.uniform();
        EXPECT_EQ(x, b.uniform());
        EXPECT_GE(x, 0.f);
        EXPECT_LT(x, 1.f);
        // Two seeds may agree on a single draw, so one difference in a hundred is enough.
        differs |= x != c.uniform();
    }
    EXPECT_TRUE(differs);
}

TEST(Synth, FiltersPassAndStopWhereTheySay) {
    struct Case { Biquad::Kind kind; double cutoff, probe; float low, high; };
    for (const Case c : {Case{Biquad::Kind::LowPass, 1000, 100, 0.95f, 1.05f},
                         Case{Biquad::Kind::LowPass, 1000, 10000, 0.f, 0.02f},
                         Case{Biquad::Kind::HighPass, 1000, 100, 0.f, 0.02f},
                         Case{Biquad::Kind::HighPass, 1000, 10000, 0.95f, 1.05f},
                         Case{Biquad::Kind::BandPass, 1000, 1000, 0.95f, 1.05f},
                         Case{Biquad::Kind::BandPass, 1000, 8000, 0.f, 0.2f}}) {
        const float g = gainAt(Biquad(c.kind, c.cutoff, 0.707), c.probe);
        EXPECT_GE(g, c.low) << int(c.kind) << " " << c.probe;
        EXPECT_LE(g, c.high) << int(c.kind) << " " << c.probe;
    }
}

TEST(Synth, EnvelopeRisesHoldsAndReleasesToSilence) {
    const Envelope e{0.1, 0.2, 0.5f, 0.1};
    // Halfway up the 0.1 s rise gives 0.5; at 1.05, halfway through the 0.1 s release that follows
    // 1.0, the held 0.5 has dropped to 0.25.
    EXPECT_FLOAT_EQ(e.at(0.05, 1.0), 0.5f);
    EXPECT_NEAR(e.at(0.1, 1.0), 1.f, 1e-6);
    EXPECT_NEAR(e.at(0.9, 1.0), 0.5f, 1e-3);
    EXPECT_NEAR(e.at(1.05, 1.0), 0.25f, 1e-3);
    EXPECT_EQ(e.at(1.1, 1.0), 0.f);
    EXPECT_EQ(e.at(-0.1, 1.0), 0.f);
    EXPECT_NEAR(Envelope::strike(1.0, 0.0, 1.0), 0.01f, 0.001f);
}

TEST(Synth, WholeCyclesCloseALoop) {
    // 55.3 Hz would fit 110.6 cycles into 2 s; a whole count of 110 or 111 gives 55 or 55.5 Hz.
    const double hz = Synth::wholeCycles(55.3, 2.0);
    EXPECT_DOUBLE_EQ(hz * 2.0, std::round(hz * 2.0));
    EXPECT_NEAR(hz, 55.3, 0.5);
}

TEST(Synth, LoopedNoiseFiltersAcrossItsSeam) {
    Synth s(3);
    const auto loop = s.loopNoise(4800, Biquad(Biquad::Kind::LowPass, 200));
    // Smooth noise changes little from one sample to the next, the seam included.
    double typical = 0;
    for (size_t i = 1; i < loop.size(); ++i) typical += std::fabs(loop[i] - loop[i - 1]);
    typical /= double(loop.size() - 1);
    EXPECT_LT(std::fabs(loop.front() - loop.back()), 4 * typical);
}
