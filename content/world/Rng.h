#pragma once
// A small deterministic random source for the world generator, independent of the game's seed.
#include <cstdint>
#include <random>

namespace world {

class Rng {
public:
    explicit Rng(std::uint32_t seed) : gen_(seed) {}
    // [0, 1), the same sequence on every platform.
    float value() { return float(gen_() >> 8) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }
    // lo to hi - 1; lo when hi <= lo.
    int range(int lo, int hi) { return hi <= lo ? lo : lo + int(gen_() % std::uint32_t(hi - lo)); }
    bool chance(float p) { return value() < p; }

private:
    std::mt19937 gen_;
};

} // namespace world
