/*
 * Accumulates frames and draw calls until the interval has passed, then formats averages and
 * starts over. The first call only records the starting clocks, so its draw calls are not counted.
 */
#include "engine/render/FpsMeter.h"

#include <cstdio>

namespace engine {

std::optional<std::string> FpsMeter::frame(Clocks clocks, int drawCalls) {
    if (!started_) {
        started_ = true;
        start_ = clocks;
        return std::nullopt;
    }
    ++frames_;
    drawCalls_ += drawCalls;
    const double elapsed = clocks.now - start_.now;
    if (elapsed < interval_) return std::nullopt;
    fps_ = double(frames_) / elapsed;
    // Turns total seconds into milliseconds per frame: 1 second over 50 frames gives 1 * 20 = 20
    // ms.
    const double perFrame = 1000.0 / frames_;
    char line[160];
    std::snprintf(line, sizeof line,
                  "fps %.1f (%.2f ms a frame; processor %.2f ms, %.2f of it on the drawing thread; %lld draw calls)",
                  fps_, elapsed * perFrame, (clocks.cpu - start_.cpu) * perFrame,
                  (clocks.thread - start_.thread) * perFrame, drawCalls_ / frames_);
    start_ = clocks;
    frames_ = 0;
    drawCalls_ = 0;
    return std::string(line);
}

} // namespace engine
