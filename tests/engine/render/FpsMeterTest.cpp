/*
 * Feeds a frame meter made-up clock readings and checks the report lines and the rate it gives
 * back. A reading holds wall, processor and drawing-thread seconds, and the clocks start at
 * different non-zero values, so only differences between readings can give the expected figures.
 * No real time passes, which keeps the results exact.
 */
#include "engine/render/FpsMeter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Case {
    const char* name;
    double step;      // seconds between shown frames
    // May exceed step: the first case spends 31.25 ms of processor time in a 15.62 ms frame.
    double cpuStep;   // processor seconds a frame, a quarter of them on the drawing thread
    int frames;       // frames shown after the first
    int drawCalls;    // per frame
    std::vector<std::string> lines;
};

TEST(FpsMeter, ReportsOncePerIntervalWithTheMeanRateAndDrawCalls) {
    // The steps are powers of two, so their sums are exact: 64 frames of 1/64 s reach one second
    // and report, 63 fall short and do not.
    const Case cases[] = {
        {"sixty a second", 1.0 / 64, 1.0 / 32, 64, 120,
         {"fps 64.0 (15.62 ms a frame; processor 31.25 ms, 7.81 of it on the drawing thread; 120 draw calls)"}},
        {"under a second", 1.0 / 64, 1.0 / 64, 63, 120, {}},
        {"two intervals", 0.25, 0.125, 8, 7,
         {"fps 4.0 (250.00 ms a frame; processor 125.00 ms, 31.25 of it on the drawing thread; 7 draw calls)",
          "fps 4.0 (250.00 ms a frame; processor 125.00 ms, 31.25 of it on the drawing thread; 7 draw calls)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FpsMeter meter;
        std::vector<std::string> got;
        EXPECT_FALSE(meter.frame({100.0, 3.0, 1.0}, c.drawCalls));  // starts the clocks
        for (int i = 1; i <= c.frames; ++i) {
            const FpsMeter::Clocks at{100.0 + c.step * i, 3.0 + c.cpuStep * i, 1.0 + c.cpuStep * i / 4};
            if (auto line = meter.frame(at, c.drawCalls)) got.push_back(*line);
        }
        EXPECT_EQ(got, c.lines);
    }
}

TEST(FpsMeter, KeepsTheLastRate) {
    // With a half-second interval, ten frames of 0.05 s fill it once: 10 / 0.5 = 20.
    FpsMeter meter(0.5);
    EXPECT_EQ(meter.fps(), 0.0);
    meter.frame({}, 1);
    for (int i = 1; i <= 10; ++i) meter.frame({i * 0.05, 0, 0}, 1);
    EXPECT_NEAR(meter.fps(), 20.0, 1e-9);
}

} // namespace
} // namespace engine
