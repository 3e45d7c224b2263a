// Distance rolloff, pan from the listener's facing, and the Doppler shift of moving sources.
#include <gtest/gtest.h>

#include "engine/audio/Spatial.h"

using namespace engine;

namespace {
struct RolloffCase {
    AudioRolloffMode mode;
    float distance;
    float gain;
};
} // namespace

TEST(Spatial, RolloffByDistance) {
    const RolloffCase cases[] = {
        {AudioRolloffMode::Logarithmic, 0.f, 1.f},   {AudioRolloffMode::Logarithmic, 2.f, 1.f},
        {AudioRolloffMode::Logarithmic, 4.f, 0.5f},  {AudioRolloffMode::Logarithmic, 20.f, 0.1f},
        {AudioRolloffMode::Logarithmic, 500.f, 0.1f},  // stops falling at the max distance
        {AudioRolloffMode::Linear, 2.f, 1.f},        {AudioRolloffMode::Linear, 11.f, 0.5f},
        {AudioRolloffMode::Linear, 20.f, 0.f},       {AudioRolloffMode::Linear, 90.f, 0.f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RolloffGain(c.mode, 2.f, 20.f, c.distance), c.gain, 1e-6f)
            << int(c.mode) << " at " << c.distance;
}

TEST(Spatial, BlendMixesTwoDAndThreeD) {
    SpatialSettings s;
    s.minDistance = 1;
    const Hearer ears{};
    const Vector3 far{0, 0, 10};   // 3D gain 0.1
    for (float blend : {0.f, 0.5f, 1.f}) {
        s.spatialBlend = blend;
        EXPECT_NEAR(Spatialize(s, far, {}, ears).gain, 1.f + (0.1f - 1.f) * blend, 1e-6f) << blend;
    }
}

TEST(Spatial, PanFollowsTheListenersFacing) {
    SpatialSettings s;
    s.spatialBlend = 1;
    Hearer ears;
    EXPECT_NEAR(Spatialize(s, {5, 0, 0}, {}, ears).pan, 1.f, 1e-5f);
    EXPECT_NEAR(Spatialize(s, {-5, 0, 0}, {}, ears).pan, -1.f, 1e-5f);
    EXPECT_NEAR(Spatialize(s, {0, 0, 5}, {}, ears).pan, 0.f, 1e-5f);
    // Turned to face +x, a source at +x is straight ahead and one at +z is on the left.
    ears.rotation = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Spatialize(s, {5, 0, 0}, {}, ears).pan, 0.f, 1e-5f);
    EXPECT_NEAR(Spatialize(s, {0, 0, 5}, {}, ears).pan, -1.f, 1e-5f);
}

TEST(Spatial, DopplerRaisesApproachingAndLowersReceding) {
    SpatialSettings s;
    s.spatialBlend = 1;
    const Hearer ears{};
    const Vector3 at{0, 0, 50};
    EXPECT_NEAR(Spatialize(s, at, {0, 0, -34.3f}, ears).pitch, 343.f / (343.f - 34.3f), 1e-4f);
    EXPECT_NEAR(Spatialize(s, at, {0, 0, 34.3f}, ears).pitch, 343.f / (343.f + 34.3f), 1e-4f);
    EXPECT_FLOAT_EQ(Spatialize(s, at, {0, 0, -1e6f}, ears).pitch, 2.f);  // a teleport, not a sonic boom
    s.dopplerLevel = 0;
    EXPECT_FLOAT_EQ(Spatialize(s, at, {0, 0, -34.3f}, ears).pitch, 1.f);
}
