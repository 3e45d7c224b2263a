// The intro flight's curve: it passes through every key, stays between neighbouring keys on every channel (no
// swing past a height or a heading), and starts and ends at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/IntroFlight.h"

using content::FlightKey;
using content::flight_at;

namespace {

float channel(const FlightKey& k, int c) {
    const float v[] = {k.position.x, k.position.y, k.position.z, k.yaw, k.pitch};
    return v[c];
}

const std::vector<FlightKey> kKeys = {
    {0.0f, {0, 45, -170}, -55, 10},
    {2.5f, {-150, 120, -100}, -70, 28},
    {5.0f, {-530, 140, 0}, 90, 32},
    {7.0f, {-410, 28, 0}, 90, 10},
    {8.5f, {-263, 2.4f, 5.9f}, 80, 10},
};

TEST(IntroFlight, PassesThroughEachKeyWithoutOvershootAndSettlesAtTheEnds) {
    for (const FlightKey& k : kKeys) {
        const FlightKey at = flight_at(kKeys, k.time);
        for (int c = 0; c < 5; ++c) EXPECT_FLOAT_EQ(channel(at, c), channel(k, c)) << "key at " << k.time;
    }
    for (size_t i = 0; i + 1 < kKeys.size(); ++i)
        for (float s = 0.05f; s < 1; s += 0.05f) {
            const float t = kKeys[i].time + s * (kKeys[i + 1].time - kKeys[i].time);
            const FlightKey at = flight_at(kKeys, t);
            for (int c = 0; c < 5; ++c) {
                const float lo = std::min(channel(kKeys[i], c), channel(kKeys[i + 1], c));
                const float hi = std::max(channel(kKeys[i], c), channel(kKeys[i + 1], c));
                EXPECT_GE(channel(at, c), lo - 1e-3f) << "channel " << c << " at " << t;
                EXPECT_LE(channel(at, c), hi + 1e-3f) << "channel " << c << " at " << t;
            }
        }
    // At rest at both ends: a millisecond in moves well under a millimetre, where mid-flight moves a decimetre.
    struct End {
        float from, to;
    } ends[] = {{0, 0.001f}, {8.5f, 8.499f}};
    for (End e : ends) {
        const FlightKey a = flight_at(kKeys, e.from), b = flight_at(kKeys, e.to);
        EXPECT_LT((a.position - b.position).magnitude(), 0.0005f);
        EXPECT_NEAR(a.yaw, b.yaw, 0.0005f);
    }
    EXPECT_GT((flight_at(kKeys, 3.751f).position - flight_at(kKeys, 3.75f).position).magnitude(), 0.1f);
    // Before the start and after the end the flight holds its end keys.
    EXPECT_FLOAT_EQ(flight_at(kKeys, -1).position.y, 45);
    EXPECT_FLOAT_EQ(flight_at(kKeys, 20).yaw, 80);
}

} // namespace
