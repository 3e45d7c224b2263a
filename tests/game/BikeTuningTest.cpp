// The player's motorbike on the tuning strip keeps the bands it was tuned to, beside the cars'.
#include <gtest/gtest.h>

#include "content/BikeBuild.h"
#include "content/BikeTuning.h"

namespace {

TEST(BikeTuningTest, TheMotorbikeKeepsItsBands) {
    const content::BikeTuningFigures f = content::measure_bike(content::motorbike_template());
    EXPECT_GE(f.topSpeed, 200);
    EXPECT_LE(f.topSpeed, 225);
    EXPECT_GE(f.zeroTo100, 4);
    EXPECT_LE(f.zeroTo100, 8);
    EXPECT_GE(f.stopFrom100, 40);
    EXPECT_LE(f.stopFrom100, 90);
    EXPECT_NEAR(f.leanAtFullLock, -45, 0.5f) << "full right lock above 100 leans the body 45 degrees right";
    // The clamp comes before the growth, so one frame's growth may pass the 40.
    EXPECT_GT(f.wheelieMax, 39);
    EXPECT_LE(f.wheelieMax, 40 + 15 * 0.02f * 2);
    EXPECT_NEAR(f.wheelieRateAt100, 15, 0.5f);
    EXPECT_NEAR(f.nitroSeconds, 5, 0.05f);
    EXPECT_LT(f.slalomRoll, 1) << "the frame stays upright";
    EXPECT_GT(f.crashSpeed, 70);
    EXPECT_LE(f.crashSpeed, 80);
    EXPECT_GE(f.heavyHitSpeed, 40);
    EXPECT_LE(f.heavyHitSpeed, 45);
}

} // namespace
