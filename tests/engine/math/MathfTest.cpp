/*
 * Checks the scalar helpers of Mathf and the Color operations against worked numbers, with no
 * state kept between tests. Most checks are tables of inputs and expected results walked by one
 * loop, with the inputs streamed into the message so a failing row can be found. SmoothDamp is the
 * exception, since its velocity goes in and out by reference and a multi-frame check has to carry
 * both position and velocity along. Exact comparison is used where the result has no rounding to
 * forgive, and a tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

using namespace engine;

TEST(MathfTest, SmoothDampMatchesTheCriticallyDampedSpring) {
    struct Case {
        float maxSpeed, expectedPos, expectedVel;
    };
    // One 0.1 s step from 0 towards 10 with smoothTime 1; the second row is limited to 1 unit/s.
    const Case cases[] = {{Mathf::Infinity, 0.172634f, 3.275789f}, {1.0f, 0.0172634f, 0.3275789f}};
    // The second row is a tenth of the first because the limit caps the distance felt at maxSpeed
    // * smoothTime = 1 instead of 10. With the exact exponential the first step would give about
    // 0.17523, so the tolerance pins the approximation used.
    for (const Case& c : cases) {
        float vel = 0;
        EXPECT_NEAR(Mathf::SmoothDamp(0, 10, vel, 1, c.maxSpeed, 0.1f), c.expectedPos, 1e-5f);
        EXPECT_NEAR(vel, c.expectedVel, 1e-5f);
    }
    // Both variables carry over from frame to frame, so an error in the returned velocity shows in
    // the next position.
    float pos = 0, vel = 0;
    const float expected[] = {0.0559201f, 0.2104122f, 0.4421529f};
    for (float e : expected) {
        pos = Mathf::SmoothDamp(pos, 10, vel, 0.3f, Mathf::Infinity, 1.0f / 60);
        EXPECT_NEAR(pos, e, 1e-5f);
    }
}

TEST(MathfTest, SmoothDampNeverOvershootsEvenWithLongSteps) {
    // The last step is twelve smoothTimes long, where a plain integration step would fly past the
    // target.
    for (float dt : {1.0f / 60, 0.5f, 3.0f}) {
        float pos = 5, vel = -40;  // moving hard away first
        for (int frame = 0; frame < 400; ++frame) {
            pos = Mathf::SmoothDamp(pos, -2, vel, 0.25f, Mathf::Infinity, dt);
            ASSERT_GE(pos, -2.0f) << "dt " << dt << " frame " << frame;
        }
        EXPECT_NEAR(pos, -2.0f, 1e-4f) << dt;
    }
    float vel = 0;
    EXPECT_EQ(Mathf::SmoothDamp(3, 3, vel, 0.2f, Mathf::Infinity, 0), 3.0f);
    EXPECT_EQ(vel, 0.0f);  // no 0/0 from a zero step
}

TEST(MathfTest, AnglesGoTheShorterWay) {
    struct Case {
        float a, b, delta;
    };
    // The difference is wrapped before it is used: 0 to 540 leaves 180, and 170 to -170 is -340,
    // which becomes 20. An exact half turn reads as +180, not -180.
    const Case cases[] = {{0, 90, 90},   {10, 350, -20}, {350, 10, 20},   {0, 180, 180},
                          {0, 540, 180}, {-720, 45, 45}, {170, -170, 20}, {30, 30, 0}};
    for (const Case& c : cases) {
        const float d = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.delta, 1e-4f) << c.a << " -> " << c.b;
        EXPECT_GE(d, -180.0f);
        EXPECT_LE(d, 180.0f);
        // The result continues from a and is not wrapped: halfway from 350 to 10 is 360, not 0.
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, 0.5f), c.a + c.delta / 2, 1e-4f) << c.a << " -> " << c.b;
    }
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10.0f, 1e-4f);  // t clamps
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 20, 10), 360.0f, 1e-4f);
    // The way is 30 degrees, so a step of 50 lands on the target as given, 20 and not 380.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 20, 50), 20.0f, 1e-4f);
}

TEST(MathfTest, RoundingHalvesGoToEven) {
    struct Case {
        float in;
        int out;
    };
    // 8388607.5 is the largest float that still has a fraction, so adding a half and truncating in
    // float is put under strain there.
    const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2},   {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
                          {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3}, {7, 7}, {8388607.5f, 8388608}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfTest, ClampLerpAndWrapping) {
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    // Equal ends would divide by zero; the answer is 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 2.5f), 0.25f);
    EXPECT_EQ(Mathf::Clamp(12, 0, 10), 10);
    EXPECT_NEAR(Mathf::Repeat(-1, 3), 2.0f, 1e-6f);
    // The wave has period 6, so 4 is one past the peak at 3 and comes back to 2.
    EXPECT_NEAR(Mathf::PingPong(4, 3), 2.0f, 1e-6f);
    EXPECT_EQ(Mathf::Sign(0), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 4), 4.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 4), 10.0f);
}

TEST(MathfTest, PerlinNoiseIsDeterministicSmoothAndInRange) {
    // The bounds start at the wrong ends so that the samples replace them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        const float x = i * 0.173f - 300, y = i * 0.091f + 17;
        const float n = Mathf::PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        EXPECT_EQ(n, Mathf::PerlinNoise(x, y));
        EXPECT_NEAR(n, Mathf::PerlinNoise(x + 0.001f, y), 0.01f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    // Without a spread check, a constant 0.5 would pass the loop.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    // EXPECT_FLOAT_EQ fails on NaN, so this also demands a real number for coordinates far beyond
    // the integer range.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(1e30f, -1e30f), Mathf::PerlinNoise(1e30f, -1e30f));
}

TEST(ColorTest, Rgba8LerpAndEquality) {
    EXPECT_EQ(Color::rgba8(255, 0, 51), (Color{1, 0, 0.2f, 1}));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
    // Alpha is blended like the other channels, from 0 to 1 here, hence 0.5.
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), 0.5f), (Color{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(Color::red() * Color::gray(), (Color{0.5f, 0, 0, 1}));
    EXPECT_NE(Color::yellow(), (Color{1, 1, 0, 1}));
}
