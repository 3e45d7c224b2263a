// The player's cars on the tuning strip keep the bands they were tuned to.
#include <gtest/gtest.h>

#include "content/CarBuild.h"
#include "content/CarTuning.h"

namespace {

TEST(CarTuningTest, EveryCarKeepsItsBands) {
    for (const engine::Template& car : content::car_templates()) {
        SCOPED_TRACE(car.name);
        const content::CarTuningFigures f = content::measure_car(car);
        EXPECT_GE(f.zeroTo100, 4);
        EXPECT_LE(f.zeroTo100, 8);
        EXPECT_GE(f.topSpeed, 200);
        EXPECT_LE(f.topSpeed, 225);
        EXPECT_LT(f.headingDrift, 1) << "driven straight, it keeps its line";
        EXPECT_GE(f.stopPedal, 40);
        EXPECT_LE(f.stopPedal, 90);
        ASSERT_GE(f.upShifts.size(), 4u);
        for (size_t i = 1; i < f.upShifts.size(); ++i) EXPECT_GT(f.upShifts[i], f.upShifts[i - 1]);
        EXPECT_LT(f.straightBrakeSlip, 0.4f);
        EXPECT_GT(f.handBrakeRearSlip, 0.6f);
        EXPECT_GE(f.handBrakeSlideTime, 0.3f);
        EXPECT_LT(f.standstillSpeed, 1);
        EXPECT_GT(f.slideG40[0], 0.5f);
        EXPECT_LT(f.slideG40[0], 1.1f);
        EXPECT_LT(f.creep, 0.02f);
    }
}

// Driven hard on a flat road a car sits level on its springs: its body never meets the road, so it takes no
// crash damage from it.
TEST(CarTuningTest, AMinuteAtFullThrottleKeepsTheBodyOffTheRoad) {
    for (const engine::Template& car : content::car_templates()) {
        SCOPED_TRACE(car.name);
        const content::CarTuningFigures f = content::measure_car(car);
        EXPECT_GE(f.topSpeed, 200) << "the minute reached the top speed";
        EXPECT_EQ(f.bodyTouches, 0);
        EXPECT_EQ(f.healthLost, 0);
        EXPECT_LT(f.pitch, 1.5f);
    }
}

} // namespace
