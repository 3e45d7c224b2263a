// The test programs' entry point: a quiet log (still captured) and a fixed seed.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::set_enabled(false);
    engine::Random::InitState(1);
    return RUN_ALL_TESTS();
}
