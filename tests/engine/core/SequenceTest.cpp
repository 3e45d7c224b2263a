// Sequences and named calls on the frame loop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Records what its sequences did in `steps`: frame numbers, or fixed markers such as 100 and 101
// that show the order in which nested sequences ran.
struct Host : Component {
    std::vector<long long> steps;
    Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back(Time::frameCount);
            co_await Wait::frame();
        }
        steps.push_back(-1);
    }
    Sequence Inner() {
        steps.push_back(100);
        co_await Wait::frame();
        steps.push_back(101);
    }
    Sequence Outer() {
        steps.push_back(1);
        co_await Inner();
        steps.push_back(2);
    }
    // The frame number is recorded after the wait, so it tells in which frame the wait ended.
    Sequence Seconds(float t, bool real) {
        if (real) co_await Wait::realtime(t);
        else co_await Wait::seconds(t);
        steps.push_back(Time::frameCount);
    }
};

struct SequenceTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
    Host* make() { return GameObject::Create("h")->AddComponent<Host>(); }
};

TEST_F(SequenceTest, FirstStepRunsAtOnceThenOncePerFrame) {
    Host* h = make();
    h->start_sequence(h->Frames(3));
    // start_sequence runs up to the first wait before it returns, while the frame count is still
    // 0.
    EXPECT_EQ(h->steps, (std::vector<long long>{0}));
    World::get().frame(0.1f);
    World::get().frame(0.1f);
    World::get().frame(0.1f);
    // The third frame resumes after the last wait, leaves the loop and adds the -1.
    EXPECT_EQ(h->steps, (std::vector<long long>{0, 1, 2, -1}));
}

TEST_F(SequenceTest, NestedSequenceRunsInline) {
    Host* h = make();
    h->start_sequence(h->Outer());
    // Awaiting Inner enters it at once, without costing a frame. When it finishes, Outer goes on
    // in that same frame, so 101 and 2 arrive together.
    EXPECT_EQ(h->steps, (std::vector<long long>{1, 100}));
    World::get().frame(0.1f);
    EXPECT_EQ(h->steps, (std::vector<long long>{1, 100, 101, 2}));
}

TEST_F(SequenceTest, DeactivationAndDestructionEndSequencesForGood) {
    Host* h = make();
    h->start_sequence(h->Frames(10));
    h->gameObject()->SetActive(false);
    World::get().frame(0.1f);
    h->gameObject()->SetActive(true);
    World::get().frame(0.1f);
    // Only the step taken at the start is there: deactivation ended the sequence, and activating
    // the object again does not resume it.
    EXPECT_EQ(h->steps.size(), 1u);

    Host* g = make();
    g->start_sequence(g->Frames(10));
    // The host is gone after the next frame, so its steps cannot be read; the second frame has to
    // run without the ended sequence.
    Destroy(g->gameObject());
    World::get().frame(0.1f);
    World::get().frame(0.1f);
}

TEST_F(SequenceTest, GameTimeWaitsStandStillAtTimeScaleZeroButRealTimeGoesOn) {
    Host* game = make();
    Host* real = make();
    Time::timeScale = 0;
    game->start_sequence(game->Seconds(0.25f, false));
    real->start_sequence(real->Seconds(0.25f, true));
    for (int i = 0; i < 5; ++i) World::get().frame(0.1f);
    EXPECT_TRUE(game->steps.empty());
    // Real time reaches 0.1, 0.2 and then 0.3, passing 0.25 in frame 3.
    EXPECT_EQ(real->steps, (std::vector<long long>{3}));
    Time::timeScale = 1;
    // Game time starts moving only now, after five frames at scale zero. Frames 6, 7 and 8 bring
    // 0.3 s, so the wait ends in frame 8.
    for (int i = 0; i < 3; ++i) World::get().frame(0.1f);
    EXPECT_EQ(game->steps, (std::vector<long long>{8}));
}

TEST_F(SequenceTest, NamedCallsOnGameTimeAndCancel) {
    Host* h = make();
    int once = 0, rep = 0;
    h->invoke("Once", 0.25f, [&] { ++once; });
    h->invoke_repeating("Rep", 0, 0.2f, [&] { ++rep; });
    EXPECT_TRUE(h->is_invoking("Once"));
    for (int i = 0; i < 3; ++i) World::get().frame(0.1f);   // t = 0.3
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(h->is_invoking("Once"));
    EXPECT_EQ(rep, 2);   // at 0.1 (due 0) and 0.2
    // A long frame fires a repeating call once, not once per missed period.
    World::get().frame(0.3f);
    // Time goes from 0.3 to 0.6. The call due at 0.4 fires once, though another period has also
    // ended by then.
    EXPECT_EQ(rep, 3);
    h->cancel_invoke("Rep");
    World::get().frame(0.5f);
    EXPECT_EQ(rep, 3);
}

TEST_F(SequenceTest, NamedCallsKeepRunningWhileInactiveAndDieWithTheComponent) {
    Host* h = make();
    int n = 0;
    h->invoke_repeating("Tick", 0.1f, 0.1f, [&] { ++n; });
    // Unlike sequences, named calls are not ended by deactivation, so the call due at 0.1 still
    // fires.
    h->gameObject()->SetActive(false);
    World::get().frame(0.1f);
    EXPECT_EQ(n, 1);
    h->gameObject()->SetActive(true);
    Destroy(h);
    World::get().frame(0.1f);
    World::get().frame(0.1f);
    EXPECT_EQ(n, 2);   // fired in the frame of the destroy call, then gone
}

} // namespace

namespace {

// Counts the waits that have finished. Both sequences take their shared pointer by value, so the
// suspended coroutine holds its own share; a reference could dangle once the caller's pointer is
// gone.
struct Waiter : Component {
    int done = 0;
    Sequence UntilShared(std::shared_ptr<int> flag) {
        // The predicate has its own copy of the pointer too, so it stays valid wherever the wait
        // keeps it.
        auto ready = [flag] { return *flag != 0; };
        co_await Wait::until(ready);
        ++done;
    }
    Sequence OnOperation(AsyncOperationPtr op) {
        co_await op;
        ++done;
    }
};

struct SequenceWaitTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
};

// Predicates and operations that hold shared state must keep it alive exactly as long as the wait.
TEST_F(SequenceWaitTest, PredicateAndOperationWaitsKeepTheirStateAlive) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    auto flag = std::make_shared<int>(0);
    auto op = std::make_shared<AsyncOperation>();
    w->start_sequence(w->UntilShared(flag));
    w->start_sequence(w->OnOperation(op));
    for (int i = 0; i < 3; ++i) World::get().frame(0.1f);
    // Three frames with neither condition met: both waits are polled without finishing.
    EXPECT_EQ(w->done, 0);
    *flag = 1;
    op->isDone = true;
    World::get().frame(0.1f);
    EXPECT_EQ(w->done, 2);
    // A count of 1 leaves only the test's own pointer, so the finished sequences have let go of
    // their parameters and the predicate of its copy.
    EXPECT_EQ(flag.use_count(), 1);
    EXPECT_EQ(op.use_count(), 1);
}

} // namespace
