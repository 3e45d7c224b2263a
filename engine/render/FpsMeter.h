#pragma once
// Counts the frames a window shows and, once per interval of real time, reports their rate, the processor time
// they took (the software rasterizer's threads too) and their draw calls.
#include <optional>
#include <string>

namespace engine {

class FpsMeter {
public:
    explicit FpsMeter(double interval = 1.0) : interval_(interval) {}

    // One shown frame at `now` (seconds on a steady clock) with the process's processor time `cpu` (seconds, all
    // threads) that took `drawCalls`. Gives the report line once an interval has passed since the last report (the
    // first frame only starts the clocks).
    std::optional<std::string> frame(double now, double cpu, int drawCalls);

    // The rate of the last report, 0 before the first.
    double fps() const { return fps_; }

private:
    double interval_;
    double start_ = 0;
    double cpuStart_ = 0;
    bool started_ = false;
    int frames_ = 0;
    long long drawCalls_ = 0;
    double fps_ = 0;
};

} // namespace engine
