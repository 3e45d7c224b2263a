#include "engine/render/FpsMeter.h"

#include <cstdio>

namespace engine {

std::optional<std::string> FpsMeter::frame(double now, double cpu, int drawCalls) {
    if (!started_) {
        started_ = true;
        start_ = now;
        cpuStart_ = cpu;
        return std::nullopt;
    }
    ++frames_;
    drawCalls_ += drawCalls;
    const double elapsed = now - start_;
    if (elapsed < interval_) return std::nullopt;
    fps_ = double(frames_) / elapsed;
    char line[128];
    std::snprintf(line, sizeof line, "fps %.1f (%.2f ms a frame, %.2f ms processor time, %lld draw calls)", fps_,
                  1000.0 * elapsed / frames_, 1000.0 * (cpu - cpuStart_) / frames_, drawCalls_ / frames_);
    start_ = now;
    cpuStart_ = cpu;
    frames_ = 0;
    drawCalls_ = 0;
    return std::string(line);
}

} // namespace engine
