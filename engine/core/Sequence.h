#pragma once
// Timed sequences as C++20 coroutines: co_await Wait::frame(), Wait::seconds(t), Wait::realtime(t),
// an AsyncOperationPtr, or another Sequence (which runs inline, its first step at once).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

// What a suspended sequence waits for before it is resumed.
struct WaitCondition {
    enum class Kind { Frame, GameTime, RealTime, Operation, Predicate } kind = Kind::Frame;
    float until = 0;                      // for GameTime / RealTime: the clock value to reach
    AsyncOperationPtr operation{};
    std::function<bool()> predicate{};
    long long frame = 0;                  // the frame in which it was set: never resumed in that same frame
};

struct SequenceState;

class Sequence {
public:
    struct promise_type {
        std::shared_ptr<SequenceState> state;   // shared by the whole chain of nested sequences
        std::coroutine_handle<> parent;         // the sequence awaiting this one, if nested

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { destroy(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Sequence() { destroy(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

    // Nested: `co_await child;` runs the child inline; the parent goes on when the child ends.
    struct Awaiter {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
            child.promise().state = parent.promise().state;
            child.promise().parent = parent;
            return child;
        }
        void await_resume() {}
    };
    Awaiter operator co_await() && { return Awaiter{handle_}; }
    Awaiter operator co_await() & { return Awaiter{handle_}; }

private:
    void destroy() {
        if (handle_) { handle_.destroy(); handle_ = {}; }
    }
    Handle handle_;
};

// State of one running sequence (the root and any nested ones): what the innermost one waits for.
struct SequenceState {
    std::coroutine_handle<> leaf;     // the coroutine to resume
    WaitCondition wait;
    bool finished = false;
    bool has_wait = false;
};

// Awaitables. Each records the wait in the running sequence's state and suspends.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

struct Wait {
    static WaitAwaiter frame();
    static WaitAwaiter seconds(float t);      // game time: stands still at time scale 0
    static WaitAwaiter realtime(float t);     // real time
    // Checked once per frame. The predicate must be a named object: GCC 12 destroys a lambda temporary written
    // inside a co_await expression twice, so `co_await Wait::until([x] {...})` is refused at compile time.
    template <class F>
    static WaitAwaiter until(F& pred) { return until_fn(std::function<bool()>(pred)); }
    template <class F>
    static WaitAwaiter until(F&&) {
        static_assert(std::is_lvalue_reference_v<F>, "give Wait::until a named predicate, not a temporary");
        return frame();
    }
    static WaitAwaiter until_fn(std::function<bool()> pred);
    static WaitAwaiter operation(AsyncOperationPtr op);
};

inline WaitAwaiter operator co_await(AsyncOperationPtr op) { return Wait::operation(std::move(op)); }

} // namespace engine
