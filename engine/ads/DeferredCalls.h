#pragma once
// Calls queued for later frames: each runs from a frame hook, never in the frame it was queued in, once its
// real-time delay has passed (ads keep running while the game is paused).
#include <functional>
#include <vector>

namespace engine {

class DeferredCalls {
public:
    void post(float delaySeconds, std::function<void()> fn);
    // Runs the due calls in the order posted; calls they post wait for a later frame.
    void run_due();
    void clear() { calls_.clear(); }
    bool empty() const { return calls_.empty(); }

private:
    struct Call {
        long long frame;
        float due;
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
};

} // namespace engine
