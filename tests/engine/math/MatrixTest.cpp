/*
 * Checks Matrix4x4 in two ways. The first tests compare it with what the transforms mean: points
 * placed by quaternion and vector arithmetic, inverses that undo, and clip bounds of a projection.
 * The last test compares it bit for bit with two reference routines that spell out TRS and the
 * product in plain loops, over hand-picked awkward cases and a seeded random set. A faster matrix
 * routine has to keep the same rounding and signed zeros to pass it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/math/Matrix4x4.h"

using namespace engine;

TEST(MatrixTest, TrsPlacesPointsAndInverseUndoesIt) {
    const Vector3 pos{3, -2, 7}, scale{2, 0.5f, 4};
    const Quaternion rot = Quaternion::Euler(20, 130, -15);
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 p{1, 2, 3};
    // The order is scale, then rotate, then translate; the uneven scale makes a swapped order
    // show.
    EXPECT_EQ(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p));
    EXPECT_EQ(m.MultiplyPoint(p), m.MultiplyPoint3x4(p));
    // Directions take no translation, so pos is absent here.
    EXPECT_EQ(m.MultiplyVector(p), rot * Vector3::Scale(scale, p));
    EXPECT_EQ(m(0, 3), pos.x);  // translation lives in the last column
    EXPECT_EQ(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    EXPECT_EQ(m * m.inverse(), Matrix4x4::identity());
    // A rotation has determinant 1, so only the scale is left: 2 * 0.5 * 4 = 4.
    EXPECT_NEAR(m.determinant(), scale.x * scale.y * scale.z, 1e-4f);
}

TEST(MatrixTest, ProductTransposeAndSingular) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), Vector3::one());
    const Matrix4x4 b = Matrix4x4::Scale({2, 2, 2});
    const Vector3 p{1, 0, 0};
    EXPECT_EQ((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));
    EXPECT_EQ(a.transpose()(3, 0), a(0, 3));
    // A matrix flattened along y has no inverse, and the all-zero matrix stands for that.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(MatrixTest, PerspectiveMapsNearAndFarToClipBounds) {
    const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    // The view looks down -z, and MultiplyPoint divides by w, so near lands on -1 and far on +1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1000}).z, 1.0f, 1e-4f);
}

namespace {

// The plain formulas the matrix code must reproduce exactly: cached world matrices are compared with fresh ones.
Matrix4x4 trs_by_axes(Vector3 pos, Quaternion rot, Vector3 scale) {
    const Quaternion q = rot.normalized();
    const Vector3 r = q * Vector3::right() * scale.x;
    const Vector3 u = q * Vector3::up() * scale.y;
    const Vector3 f = q * Vector3::forward() * scale.z;
    // Values are listed column by column: the three scaled axes, then the position.
    return {{r.x, r.y, r.z, 0, u.x, u.y, u.z, 0, f.x, f.y, f.z, 0, pos.x, pos.y, pos.z, 1}};
}

Matrix4x4 product_by_elements(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0.0f;
            // The sum starts at 0 and runs k upward. Float addition depends on order, so
            // regrouping the terms would change the last bits.
            for (int k = 0; k < 4; ++k) s += a(r, k) * b(k, c);
            out(r, c) = s;
        }
    return out;
}

// Comparing bytes tells -0 from 0 and lets identical NaNs match, neither of which == does.
bool same_bits(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

} // namespace

TEST(MatrixTest, TrsAndProductsMatchThePlainFormulasBitForBit) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> any(-50.0f, 50.0f), unit(-1.0f, 1.0f);
    const float zero = 0.0f;
    struct Case {
        const char* what;
        Vector3 pos;
        Quaternion rot;
        Vector3 scale;
    };
    std::vector<Case> cases = {
        {"identity", {}, Quaternion::identity(), Vector3::one()},
        {"half turn, negative zero scale", {1, 2, 3}, {0, 1, 0, 0}, {-zero, 1, -2}},
        {"zero scale", {0, 0, 0}, Quaternion::Euler(10, 20, 30), {0, 0, 0}},
        {"unnormalized rotation", {5, -5, 5}, {0.3f, -2.0f, 0.1f, 4.0f}, {1, 1, 1}},
        {"degenerate rotation", {1, 1, 1}, {0, 0, 0, 0}, {2, 3, 4}},
        {"huge values", {1e30f, -1e30f, 3e38f}, Quaternion::Euler(0, 90, 0), {1e20f, 1e-20f, 1}},
    };
    for (int i = 0; i < 500; ++i)
        cases.push_back({"random", {any(rng), any(rng), any(rng)}, {unit(rng), unit(rng), unit(rng), unit(rng)},
                         {any(rng) * 0.1f, any(rng) * 0.1f, any(rng) * 0.1f}});
    // Neighbours are paired so the special cases get multiplied with each other too. The loop
    // stops one short because it reads cases[i + 1].
    for (size_t i = 0; i + 1 < cases.size(); ++i) {
        const Case& c = cases[i];
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, c.rot, c.scale);
        ASSERT_TRUE(same_bits(m, trs_by_axes(c.pos, c.rot, c.scale))) << c.what << " " << i;
        const Case& d = cases[i + 1];
        const Matrix4x4 n = Matrix4x4::TRS(d.pos, d.rot, d.scale);
        ASSERT_TRUE(same_bits(m * n, product_by_elements(m, n))) << c.what << " " << i;
    }
}
