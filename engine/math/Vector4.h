/*
 * Provides four floats with inline constexpr arithmetic, indexing and comparison; only stream
 * output is defined elsewhere.
 */
#pragma once
// Four-component float vector for shader parameters and homogeneous points.

#include <ostream>

namespace engine {

struct Vector4 {
    // w starts at 0 like the rest, so a homogeneous point needs it set to 1 explicitly.
    float x = 0, y = 0, z = 0, w = 0;

    // Any index outside 0 to 2 gives w, without a range check.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
// Tolerant comparison: the squared distance over all four components must be below 1e-10.
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, Vector4 v);

}  // namespace engine
