/*
 * Checks Quaternion against its conventions and its numeric edge cases. Results are compared in
 * three ways: by rotated vectors through expectVec, by the angle left between two rotations
 * through degreesBetween, and by raw bytes where shortcuts have to equal the full formula. The
 * angle form is needed because a quaternion and its negative, or two different Euler triples, can
 * describe the same rotation. The class's own == is looser than these helpers, as the threshold
 * test shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

// Rotation angle between two quaternions in degrees, worked in double so tiny errors show.
double degreesBetween(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q count as the same rotation.
    const double d = std::fabs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
    // Dividing by the lengths lets slightly unnormalised inputs through without reading as a turn.
    const double na = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
    const double nb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
    // Rounding can push the cosine above 1, which would stand for no angle at all.
    const double c = std::fmin(d / (na * nb), 1.0);
    // sin(half) from cos(half), stable near zero.
    return 2.0 * std::asin(std::sqrt(std::fmax(0.0, 1.0 - c * c))) * 180.0 / M_PI;
}

// Compares each component by itself so the message shows which one is off, along with both whole
// vectors.
void expectVec(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tol) << actual << " vs " << expected;
}

}  // namespace

TEST(Rotation, PositiveYawTurnsForwardToRight) {
    // Yaw is positive clockwise seen from above, as in a left-handed system with y up.
    expectVec(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    expectVec(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
    // Positive pitch tips the nose down, positive roll tips up over to the left.
    expectVec(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    expectVec(Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::left());
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    const Vector3 cases[] = {{30, 60, 45}, {-20, 170, 300}, {89, 10, -35}, {120, -45, 15}};
    for (Vector3 e : cases) {
        // The rightmost factor acts on a vector first, so z stands last and y first.
        const Quaternion byHand = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                  Quaternion::AngleAxis(e.x, Vector3::right()) *
                                  Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_LT(degreesBetween(Quaternion::Euler(e), byHand), 1e-3) << e;
    }
}

// Turns about one or two axes are worked without the library's sine for the zero angles: they must come out
// bit for bit as the full formula gives them, signed zeros included.
TEST(Rotation, EulerWithZeroAnglesMatchesTheFullFormulaBitForBit) {
    // The reference works in double throughout and narrows to float once per component. Narrowing
    // the sines earlier would round twice and change the last bit.
    auto full = [](float x, float y, float z) {
        const double k = 3.14159265358979323846 / 180.0 * 0.5;
        const double hx = x * k, hy = y * k, hz = z * k;
        const double sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
        const double sz = std::sin(hz), cz = std::cos(hz);
        return Quaternion{float(cy * sx * cz + sy * cx * sz), float(sy * cx * cz - cy * sx * sz),
                          float(cy * cx * sz - sy * sx * cz), float(cy * cx * cz + sy * sx * sz)};
    };
    // Negative zeros, a roll of 1e-30 that must not be taken for zero, and 360 degrees, whose half
    // angle gives w = -1, are the inputs a shortcut for zero angles could get wrong.
    const Vector3 cases[] = {{0, 0, 0},    {-0.0f, 0, 0}, {0, -0.0f, -0.0f}, {-85, 0, 0},   {0, 35.5f, 0},
                             {0, 0, -8},   {-25, 0, 8},   {0, 4, -2},        {-0.0f, 90, 0}, {170, -0.0f, 10},
                             {12, 34, 56}, {-180, 0, 0},  {0, 0, 1e-30f},    {360, 0, -0.0f}};
    for (const Vector3& e : cases) {
        const Quaternion got = Quaternion::Euler(e.x, e.y, e.z), want = full(e.x, e.y, e.z);
        // == would accept a wrong sign of zero and a small error, so the bytes are compared.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << e;
    }
}

TEST(Rotation, AngleAxisOfNoTurnMatchesTheFullFormulaBitForBit) {
    struct Case {
        float angle;
        Vector3 axis;
    };
    // With no turn, the sine is a signed zero, and its product with each axis component takes its
    // sign from both: -0 times -2 is +0.
    const Case cases[] = {{0, {0, 1, 0}}, {-0.0f, {0, 1, 0}}, {0, {0, -1, 0}}, {-0.0f, {1, -2, 3}}, {30, {0, 1, 0}}};
    for (const Case& c : cases) {
        const Vector3 n = c.axis.normalized();
        const double half = c.angle * (3.14159265358979323846 / 180.0) * 0.5;
        // The sine is narrowed before it multiplies the axis, so the products are float products;
        // doing them in double could round differently.
        const float s = float(std::sin(half));
        const Quaternion want{n.x * s, n.y * s, n.z * s, float(std::cos(half))};
        const Quaternion got = Quaternion::AngleAxis(c.angle, c.axis);
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.angle << ' ' << c.axis;
    }
}

TEST(Rotation, EulerAnglesRoundTripAndRange) {
    struct Case {
        Vector3 in, out;
    };
    // Expected angles are wrapped to one turn: -10 reads 350, and 400 reads 40.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 400, 720}, {45, 40, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{89.9f, 30, 20}, {89.9f, 30, 20}},
        {{-89.9f, 200, 10}, {270.1f, 200, 10}},
        {{90, 30, 0}, {90, 30, 0}},
        {{270, 75, 0}, {270, 75, 0}},
        // At the gimbal, z folds into y: same rotation, z reads 0.
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        // Pitch past the pole reads as yaw and roll turned half round.
        {{100, 0, 0}, {80, 180, 180}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is half open: 360 itself has to read as 0.
            EXPECT_GE(e[i], 0.0f) << c.in;
            EXPECT_LT(e[i], 360.0f) << c.in;
            // The remainder takes the shorter way round, so 359.9999 against 0 counts as 0.0001
            // apart and not as nearly a full turn.
            const float diff = std::fabs(std::remainder(e[i] - c.out[i], 360.0f));
            EXPECT_LT(diff, 1e-3f) << c.in << " read " << e;
        }
        // Whatever triple was read, building it again has to give the same rotation.
        EXPECT_LT(degreesBetween(Quaternion::Euler(e), q), 1e-3) << c.in;
    }
}

TEST(Rotation, EulerRoundTripSweepNearGimbal) {
    // At and near a pitch of 90 degrees, yaw and roll turn about almost the same axis and are hard
    // to tell apart. The sweep therefore compares the rebuilt rotation and not the three angles.
    for (float x : {-90.0f, -89.999f, -89.99f, -89.9f, 89.9f, 89.99f, 89.999f, 90.0f}) {
        for (float y = -170; y <= 180; y += 37)
            for (float z = -160; z <= 180; z += 41) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                EXPECT_LT(degreesBetween(Quaternion::Euler(q.eulerAngles()), q), 1e-3) << x << ' ' << y << ' ' << z;
            }
    }
}

TEST(Rotation, LookRotationFacesForwardWithUpLeaning) {
    const Vector3 dir = Vector3{1, 0.5f, -2}.normalized();
    const Quaternion q = Quaternion::LookRotation(dir);
    expectVec(q * Vector3::forward(), dir);
    // The right axis stays level, so looking along a sloped direction adds no roll.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    // A zero direction has nothing to face and gives no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Up along forward still faces the way asked.
    expectVec(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Rotation, FromToRotationTurnsOneOntoTheOther) {
    // Opposite vectors have a zero cross product, so the axis of the half turn has to come from
    // elsewhere. One pair lies along z and one along x, so a single fixed fallback axis along
    // either would fail. Lengths differ in the second pair, as only direction counts.
    const Vector3 cases[][2] = {{{1, 0, 0}, {0, 0, 1}},
                                {{0, 2, 0}, {3, 1, 0}},
                                {{0, 0, 1}, {0, 0, -1}},
                                {{1, 0, 0}, {-1, 0, 0}},
                                {{1, 1, 1}, {1, 1, 1}}};
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c[0], c[1]);
        expectVec(q * c[0].normalized(), c[1].normalized());
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c[0], c[1]), 1e-3f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Rotation, AngleAxisRoundTripAndInverse) {
    // An angle above 180 is kept as asked: 250 about the axis does not come back as 110 about its
    // opposite.
    const Quaternion q = Quaternion::AngleAxis(250, Vector3{1, 2, 3});
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 250.0f, 1e-3f);
    expectVec(axis, Vector3{1, 2, 3}.normalized());
    EXPECT_EQ(Quaternion::Inverse(q) * q, Quaternion::identity());
    // A zero axis defines no turn, whatever the angle.
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());
}

TEST(Rotation, EqualityIgnoresSignAndUsesDotThreshold) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    // The dot product is the cosine of half the angle: about 1 - 3.8e-7 for 0.1 degrees and 1 -
    // 1.5e-6 for 0.2. The threshold of == lies between them, so it cannot show errors below a
    // tenth of a degree.
    EXPECT_EQ(q, q * Quaternion::AngleAxis(0.1f, Vector3::up()));
    EXPECT_NE(q, q * Quaternion::AngleAxis(0.2f, Vector3::up()));
}

TEST(Rotation, SlerpAndRotateTowardsTakeTheShortWay) {
    // The two lie 20 degrees apart across zero, but built this way their dot product is negative.
    // Blending without flipping one sign would go the long way, through 180.
    const Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::identity());
    EXPECT_EQ(Quaternion::Lerp(a, b, 0.5f), Quaternion::identity());
    // t is clamped to 1, so the result stops at b.
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 5)), 5.0f, 1e-3f);
    // A step longer than the 20 degrees left ends on b.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 45), b);
    EXPECT_NEAR(Quaternion::Angle(a, b), 20.0f, 1e-3f);
}
