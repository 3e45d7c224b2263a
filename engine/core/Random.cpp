/*
 * Draws numbers from one shared Mersenne Twister, and from separate generators kept by name. The
 * float and vector functions all use the shared one, so the order of calls decides what each
 * caller gets. InitState() reseeds it and drops the named ones, which stream() creates again on
 * demand from the new seed.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <map>
#include <string>

namespace engine {

std::mt19937& Random::engine() {
    static std::mt19937 rng(1);
    return rng;
}

namespace {
struct Streams {
    uint32_t seed = 1;
    std::map<std::string, std::mt19937, std::less<>> named;
};
Streams& streams() {
    static Streams s;
    return s;
}
} // namespace

void Random::InitState(uint32_t seed) {
    engine().seed(seed);
    streams().seed = seed;
    // This destroys the named generators, so a reference from stream() must be fetched again
    // afterwards.
    streams().named.clear();
}

std::mt19937& Random::stream(std::string_view name) {
    Streams& s = streams();
    auto it = s.named.find(name);
    if (it == s.named.end()) {
        // FNV-1a of the name mixed with the seed: each name its own sequence, each seed its own set.
        uint32_t h = 2166136261u;
        for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
        std::seed_seq seq{s.seed, h};
        it = s.named.emplace(std::string(name), std::mt19937(seq)).first;
    }
    return it->second;
}

// Hand-rolled conversions so a seed gives the same numbers with any standard library.
static double unit01() { return double(Random::engine()()) / 4294967295.0; }

float Random::value() { return float(unit01()); }

float Random::Range(float min, float max) { return float(min + (double(max) - min) * unit01()); }

int Random::Range(int min, int max) { return Range(engine(), min, max); }

int Random::Range(std::mt19937& rng, int min, int max) {
    // Nothing is drawn here, so an empty range leaves the sequence where it was.
    if (max <= min) return min;
    // Widened because max - min can overflow int. For -2 to 3 the span is 5, and a draw of 7 gives
    // -2 + 2 = 0.
    uint64_t span = uint64_t(int64_t(max) - min);
    return int(min + int64_t(uint64_t(rng()) % span));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // A vector close to zero has no reliable direction, so it is drawn again.
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}

} // namespace engine
