#include <array>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// A fixed shuffle of 0..255, doubled so lattice lookups never wrap.
constexpr std::array<std::uint8_t, 512> makePermutation() {
    std::array<std::uint8_t, 512> p{};
    std::array<std::uint8_t, 256> base{};
    for (int i = 0; i < 256; ++i) base[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t t = base[i];
        base[i] = base[j];
        base[j] = t;
    }
    for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
    return p;
}

constexpr std::array<std::uint8_t, 512> kPerm = makePermutation();

// Lattice cell index wrapped to 0..255; fmod keeps huge coordinates defined.
int wrap(float f) {
    const int i = static_cast<int>(std::fmod(f, 256.0f));
    return i < 0 ? i + 256 : i;
}

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product with one of eight unit-ish gradients picked by the hash.
float grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = wrap(fx), yi = wrap(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = fade(dx), v = fade(dy);
    const int aa = kPerm[kPerm[xi] + yi], ab = kPerm[kPerm[xi] + yi + 1];
    const int ba = kPerm[kPerm[xi + 1] + yi], bb = kPerm[kPerm[xi + 1] + yi + 1];
    const float n = LerpUnclamped(LerpUnclamped(grad(aa, dx, dy), grad(ba, dx - 1, dy), u),
                                  LerpUnclamped(grad(ab, dx, dy - 1), grad(bb, dx - 1, dy - 1), u), v);
    // Gradients of length up to sqrt(2) keep |n| below 1.
    return Clamp01((n + 1.0f) * 0.5f);
}

}  // namespace engine
