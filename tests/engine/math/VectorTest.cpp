/*
 * Checks Vector3, and Vector2 in places, for handedness, angles, tolerances and the step-by-step
 * movers. Exact-looking EXPECT_EQ on vectors goes through the class's own ==, which accepts a tiny
 * distance, so checks that need a finer or looser limit use EXPECT_NEAR on a length or angle.
 * SmoothDamp alone is run over many frames, with its velocity carried between calls.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

using namespace engine;

TEST(Vector3Test, CrossIsLeftHandedBasis) {
    // Each product of two axes in cyclic order gives the third; swapping the operands would flip
    // the sign.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(Vector3Test, SignedAngleIsPositiveClockwiseFromAbove) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
    // The sign is judged looking along the given axis, so turning the axis over turns the sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::back(), Vector3::up()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
}

TEST(Vector3Test, AngleIsAccurateForTinyAndZeroVectors) {
    // The cosine here differs from 1 by only 5e-7, a handful of float steps, so an arc cosine of a
    // float dot product would miss this tolerance.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3{0.001f, 0, 1}), 0.0572958f, 1e-5f);
    // A zero vector has no direction; the angle reads 0 and not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    EXPECT_NEAR(Vector3::Angle(Vector3{1, 1, 0}, Vector3{-1, -1, 0}), 180.0f, 1e-4f);
}

TEST(Vector3Test, EqualityUsesSquaredDistanceThreshold) {
    const Vector3 a{1, 2, 3};
    // The limit is on distance: 9e-6 is inside it and 2e-5 outside.
    EXPECT_EQ(a, (a + Vector3{9e-6f, 0, 0}));
    EXPECT_NE(a, (a + Vector3{2e-5f, 0, 0}));
    EXPECT_EQ(Vector2{}, (Vector2{9e-6f, 0}));
}

TEST(Vector3Test, NormalisingTinyVectorsGivesZero) {
    // 1e-5 still counts as too short to have a direction, while 2e-5 gives a full unit vector.
    EXPECT_EQ((Vector3{1e-5f, 0, 0}.normalized()), Vector3::zero());
    EXPECT_EQ((Vector3{2e-5f, 0, 0}.normalized()), Vector3::right());
    Vector3 v{0, 0, 5e-6f};
    v.Normalize();
    EXPECT_EQ(v.sqrMagnitude(), 0.0f);
    EXPECT_EQ((Vector2{0, 1e-6f}.normalized()), Vector2::zero());
}

TEST(Vector3Test, RotateTowardsStepsAngleAndLength) {
    // Angle and length move separately: 0.5 radians, about 28.65 degrees, and a length from 2
    // towards 4 by at most 1, which gives 3.
    const Vector3 r = Vector3::RotateTowards(Vector3::forward() * 2, Vector3::right() * 4, 0.5f, 1.0f);
    EXPECT_NEAR(r.magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), r), 0.5f * 57.2957795f, 1e-3f);
    // Negative turns away and stops at opposite.
    const Vector3 away = Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -10.0f, 0.0f);
    // Ten radians would go round more than once; the turn ends at the opposite of right.
    EXPECT_EQ(away, Vector3::left());
}

TEST(Vector3Test, SlerpKeepsDirectionOnTheArc) {
    // The length is blended along with the direction: halfway between 1 and 3 is 2, at 45 of the
    // 90 degrees.
    const Vector3 mid = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward()), 45.0f, 1e-3f);
    EXPECT_EQ(Vector3::Slerp(Vector3::forward(), Vector3::back(), 1.0f), Vector3::back());
}

TEST(Vector3Test, ProjectionReflectionAndMoves) {
    const Vector3 v{3, 4, 5};
    // The length of the vector projected onto does not matter, so 7 gives the same as 1.
    EXPECT_EQ(Vector3::Project(v, Vector3::up() * 7), (Vector3{0, 4, 0}));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), (Vector3{3, 0, 5}));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3{10, 0, 0}, 3), (Vector3{3, 0, 0}));
    // The target is nearer than the step, so it is reached and not passed.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3{1, 0, 0}, 3), (Vector3{1, 0, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 0, 10}, 2), (Vector3{0, 0, 2}));
}

TEST(Vector3Test, SmoothDampReachesTargetWithoutOvershoot) {
    Vector3 pos, vel;
    const Vector3 target{10, -5, 2};
    float lastDistance = Vector3::Distance(pos, target);
    for (int frame = 0; frame < 600; ++frame) {
        pos = Vector3::SmoothDamp(pos, target, vel, 0.2f, Mathf::Infinity, 0.05f);
        const float d = Vector3::Distance(pos, target);
        // The distance may not grow in any frame; the slack is for rounding only.
        EXPECT_LE(d, lastDistance + 1e-6f);
        lastDistance = d;
    }
    EXPECT_EQ(pos, target);
}

TEST(Vector3Test, PrintsAsTuple) {
    std::ostringstream os;
    os << Vector3{1, -2.5f, 0};
    EXPECT_EQ(os.str(), "(1, -2.5, 0)");
}
