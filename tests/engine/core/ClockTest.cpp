// The frame clock cannot run away: fixed steps stay even however long the game has run, a frame takes a bounded
// number of them whatever the time scale, and time scales stay in range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class StepProbe : public Component {
public:
    std::vector<double> at;
    void FixedUpdate() override { at.push_back(Time::fixedTimeAsDouble); }
};

struct ClockTest : ::testing::Test {
    StepProbe* probe = nullptr;
    void SetUp() override {
        World::reset();
        probe = GameObject::Create("probe")->AddComponent<StepProbe>();
        World::get().frame(1.0f / 60);   // starts it
        probe->at.clear();
    }
    void TearDown() override { World::reset(); }
};

TEST_F(ClockTest, FixedStepsStayEvenPastAMillionSeconds) {
    const double start = std::ldexp(1.0, 20) + 0.37;
    Time::timeAsDouble = Time::fixedTimeAsDouble = start;
    Time::time = Time::fixedTime = float(start);
    for (int i = 0; i < 120; ++i) World::get().frame(1.0f / 60);
    EXPECT_NEAR(Time::timeAsDouble - start, 2.0, 1e-4);
    ASSERT_GE(probe->at.size(), 99u);
    ASSERT_LE(probe->at.size(), 101u);
    for (size_t i = 1; i < probe->at.size(); ++i) EXPECT_NEAR(probe->at[i] - probe->at[i - 1], 0.02, 1e-6) << i;
}

TEST_F(ClockTest, AFrameEndsWithBoundedStepsWhateverTheTimeScale) {
    struct Case {
        float written;   // straight into the field, as old code and tests do
        float kept;      // what the frame runs at
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{1e30f, 100}, {inf, 100}, {250, 100}, {100, 100}, {2, 2}, {0.5f, 0.5f},
                          {0, 0},       {-3, 0},    {nan, 0}};
    for (const Case& c : cases) {
        Time::timeScale = c.written;
        probe->at.clear();
        double before = Time::timeAsDouble;
        for (int i = 0; i < 10; ++i) World::get().frame(1.0f / 60);
        EXPECT_EQ(Time::timeScale, c.kept) << c.written;
        EXPECT_NEAR(Time::timeAsDouble - before, 10.0 / 60 * c.kept, 1e-3 * (1 + c.kept)) << c.written;
        // A third of a second of steps a frame at most; the time beyond is dropped, not owed.
        EXPECT_LE(probe->at.size(), 10u * 17u) << c.written;
        EXPECT_LT(Time::timeAsDouble - Time::fixedTimeAsDouble, 0.02 + 1e-4) << c.written;
    }
}

TEST_F(ClockTest, TheSettersClampAndAZeroFixedStepCannotSpinTheFrame) {
    struct Case {
        double asked;
        float kept;
    };
    for (const Case& c : {Case{1e300, 100}, Case{-1, 0}, Case{std::nan(""), 0}, Case{3, 3}}) {
        Time::setTimeScale(c.asked);
        EXPECT_EQ(Time::timeScale, c.kept) << c.asked;
    }
    Time::timeScale = 1;
    Time::fixedDeltaTime = 0;
    World::get().frame(1.0f / 60);
    EXPECT_GT(Time::fixedDeltaTime, 0);
    EXPECT_LT(Time::timeAsDouble - Time::fixedTimeAsDouble, 0.02);
}

} // namespace
