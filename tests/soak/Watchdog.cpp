/*
 * A background thread compares the progress count about once a second and ends the process when it
 * has stood still too long. The mutex guards the name of the running line and the stop flag; the
 * count is atomic, so a frame can report progress without locking.
 */
#include "tests/soak/Watchdog.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace soak {

// The thread starts inside the initialiser list, which works because it is the last member
// declared: all that watch() reads exists by then.
Watchdog::Watchdog(double seconds, std::string scriptPath)
    : seconds_(seconds), scriptPath_(std::move(scriptPath)), thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
    {
        // Set under the lock, so the wake-up cannot fall between the thread's test of the flag and
        // its wait.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Watchdog::doing(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    doing_ = line;
    tick();
}

void Watchdog::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    long long seen = ticks_.load();
    auto since = std::chrono::steady_clock::now();
    while (!stop_) {
        // The wait releases the mutex, which lets doing() in. An early wake-up does no harm, since
        // the elapsed time is measured again.
        wake_.wait_for(lock, std::chrono::seconds(1));
        long long now = ticks_.load();
        auto t = std::chrono::steady_clock::now();
        if (now != seen) {
            seen = now;
            since = t;
            continue;
        }
        if (std::chrono::duration<double>(t - since).count() < seconds_) continue;
        std::fprintf(stderr, "soak: HANG: no frame for %.0f s while running \"%s\"\nsoak: replay script %s\n",
                     seconds_, doing_.c_str(), scriptPath_.c_str());
        std::fflush(stderr);
        // Leaves without running destructors or exit handlers, which could block on the main
        // thread that is stuck.
        _exit(kHangStatus);
    }
}

} // namespace soak
