#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"

using namespace engine;

TEST(MatrixTest, TrsPlacesPointsAndInverseUndoesIt) {
    const Vector3 pos{3, -2, 7}, scale{2, 0.5f, 4};
    const Quaternion rot = Quaternion::Euler(20, 130, -15);
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 p{1, 2, 3};
    EXPECT_EQ(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p));
    EXPECT_EQ(m.MultiplyPoint(p), m.MultiplyPoint3x4(p));
    EXPECT_EQ(m.MultiplyVector(p), rot * Vector3::Scale(scale, p));
    EXPECT_EQ(m(0, 3), pos.x);  // translation lives in the last column
    EXPECT_EQ(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    EXPECT_EQ(m * m.inverse(), Matrix4x4::identity());
    EXPECT_NEAR(m.determinant(), scale.x * scale.y * scale.z, 1e-4f);
}

TEST(MatrixTest, ProductTransposeAndSingular) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), Vector3::one());
    const Matrix4x4 b = Matrix4x4::Scale({2, 2, 2});
    const Vector3 p{1, 0, 0};
    EXPECT_EQ((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));
    EXPECT_EQ(a.transpose()(3, 0), a(0, 3));
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(MatrixTest, PerspectiveMapsNearAndFarToClipBounds) {
    const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1000}).z, 1.0f, 1e-4f);
}
