#pragma once
// Ends the program when the game makes no progress for a while of wall time: a frame or a command that never
// returns. It prints what was running and where the replay script is, then exits with status 3.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace soak {

class Watchdog {
public:
    static constexpr int kHangStatus = 3;

    Watchdog(double seconds, std::string scriptPath);
    ~Watchdog();

    // Progress: a frame ran or a command started.
    void tick() { ticks_.fetch_add(1, std::memory_order_relaxed); }
    // What runs now, named in the report of a hang.
    void doing(const std::string& line);

private:
    void watch();

    double seconds_;
    std::string scriptPath_;
    std::atomic<long long> ticks_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string doing_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace soak
