/*
 * Connects coroutine suspension to the frame loop. The Wait factories build a condition,
 * WaitAwaiter files it with the suspended handle in the state shared by a nested chain, and World
 * polls that state and resumes the leaf. Ending a coroutine hands control to its parent, or marks
 * the chain finished.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // Returning the handle transfers control straight to the waiting parent; here only a root,
    // which has no parent, marks the shared state finished.
    if (p.parent) return p.parent;
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("sequence failed: ") + e.what());
    } catch (...) {
        Log::error("sequence failed");
    }
    if (state) state->finished = true;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    auto& st = h.promise().state;
    if (!st) return;
    condition.frame = Time::frameCount;
    st->wait = std::move(condition);
    st->has_wait = true;
    // The leaf is the innermost suspended coroutine, so World resumes the nested child, not the
    // root still awaiting it.
    st->leaf = h;
}

WaitAwaiter Wait::frame() { return WaitAwaiter{WaitCondition{WaitCondition::Kind::Frame}}; }

WaitAwaiter Wait::seconds(float t) {
    WaitCondition c{WaitCondition::Kind::GameTime};
    c.until = Time::time + t;
    return WaitAwaiter{std::move(c)};
}

WaitAwaiter Wait::realtime(float t) {
    WaitCondition c{WaitCondition::Kind::RealTime};
    c.until = Time::realtimeSinceStartup + t;
    return WaitAwaiter{std::move(c)};
}

WaitAwaiter Wait::until_fn(std::function<bool()> pred) {
    WaitCondition c{WaitCondition::Kind::Predicate};
    c.predicate = std::move(pred);
    return WaitAwaiter{std::move(c)};
}

WaitAwaiter Wait::operation(AsyncOperationPtr op) {
    WaitCondition c{WaitCondition::Kind::Operation};
    c.operation = std::move(op);
    return WaitAwaiter{std::move(c)};
}

} // namespace engine
