#include "engine/core/Random.h"

#include <cmath>

namespace engine {

std::mt19937& Random::engine() {
    static std::mt19937 rng(1);
    return rng;
}

void Random::InitState(uint32_t seed) { engine().seed(seed); }

// Hand-rolled conversions so a seed gives the same numbers with any standard library.
static double unit01() { return double(Random::engine()()) / 4294967295.0; }

float Random::value() { return float(unit01()); }

float Random::Range(float min, float max) { return float(min + (double(max) - min) * unit01()); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - min);
    return int(min + int64_t(uint64_t(engine()()) % span));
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
