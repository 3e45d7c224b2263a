// Named random streams: repeatable from the seed, and apart from the shared source and from each other.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace engine;

namespace {

std::vector<int> draws(std::mt19937& rng, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Range(rng, 0, 1000));
    return out;
}

TEST(RandomTest, AStreamDependsOnTheSeedAndItsNameOnly) {
    Random::InitState(7);
    std::vector<int> shared = draws(Random::engine(), 20);
    std::vector<int> music = draws(Random::stream("music"), 20);

    // The same seed again, the stream drawn from first and far more often: the shared source does not move.
    Random::InitState(7);
    std::vector<int> more = draws(Random::stream("music"), 500);
    EXPECT_EQ(std::vector<int>(more.begin(), more.begin() + 20), music);
    EXPECT_EQ(draws(Random::engine(), 20), shared);

    EXPECT_NE(draws(Random::stream("sparks"), 20), music);
    Random::InitState(8);
    EXPECT_NE(draws(Random::stream("music"), 20), music);
    Random::InitState(1);
}

} // namespace
