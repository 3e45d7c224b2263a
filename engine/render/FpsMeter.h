#pragma once
// Counts the frames a window shows and, once per interval of real time, reports their rate, the processor time
// they took (the software rasterizer's threads too) and their draw calls.
#include <optional>
#include <string>

namespace engine {

class FpsMeter {
public:
    explicit FpsMeter(double interval = 1.0) : interval_(interval) {}

    // Clocks at a shown frame, in seconds: a steady clock, the process's processor time (all threads) and the
    // drawing thread's own.
    struct Clocks {
        double now = 0, cpu = 0, thread = 0;
    };
    // One shown frame that took `drawCalls`. Gives the report line once an interval has passed since the last
    // report (the first frame only starts the clocks).
    std::optional<std::string> frame(Clocks clocks, int drawCalls);

    // The rate of the last report, 0 before the first.
    double fps() const { return fps_; }

private:
    double interval_;
    Clocks start_;
    bool started_ = false;
    int frames_ = 0;
    long long drawCalls_ = 0;
    double fps_ = 0;
};

} // namespace engine
