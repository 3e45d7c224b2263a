/*
 * Stamps each posted call with its frame and real-time deadline, then splits the queue by both
 * when run.
 */
#include "engine/ads/DeferredCalls.h"

#include "engine/core/Time.h"

namespace engine {

void DeferredCalls::post(float delaySeconds, std::function<void()> fn) {
    calls_.push_back({Time::frameCount, Time::realtimeSinceStartup + (delaySeconds > 0 ? delaySeconds : 0), std::move(fn)});
}

void DeferredCalls::run_due() {
    std::vector<Call> due;
    std::vector<Call> later;
    for (auto& c : calls_) {
        if (c.frame < Time::frameCount && c.due <= Time::realtimeSinceStartup) due.push_back(std::move(c));
        else later.push_back(std::move(c));
    }
    // Restored before any call runs, so a callback that posts appends to calls_ and not to the
    // vector being walked.
    calls_ = std::move(later);
    for (auto& c : due) c.fn();
}

} // namespace engine
