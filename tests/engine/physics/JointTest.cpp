// Hinge joints: free swing about the axis, angle limits, breaking under load.
#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint.h"

namespace physics_test {

struct JointTest : PhysicsTest {
    // A 1 m wide door whose left edge is hinged to the world about +y.
    static HingeJoint* door(Vector3 at = {}) {
        BoxCollider* b = box("Door", at + Vector3{0.5f, 0, 0}, {1, 2, 0.1f});
        Rigidbody* rb = body(b, 5);
        rb->useGravity = false;
        auto* j = b->gameObject()->AddComponent<HingeJoint>();
        j->anchor = {-0.5f, 0, 0};
        j->axis = {0, 1, 0};
        return j;
    }
};

TEST_F(JointTest, DoorSwingsAboutItsHingeAndAngleFollowsOurRotationSense) {
    HingeJoint* j = door();
    Rigidbody* rb = j->GetComponent<Rigidbody>();
    steps(1);
    // Push the free edge forward (+z): it turns about +y the negative way (+x edge towards +z).
    rb->AddForceAtPosition({0, 0, 3}, {1, 0, 0}, ForceMode::Impulse);
    steps(20);
    Vector3 edge = j->transform()->TransformPoint({0.5f, 0, 0});
    EXPECT_NEAR((edge - Vector3{0, edge.y, 0}).magnitude(), 1.0f, 0.02f);   // still 1 m from the hinge line
    EXPECT_NEAR(j->transform()->TransformPoint({-0.5f, 0, 0}).magnitude(), 0.0f, 0.02f);
    float turned = Vector3::SignedAngle(Vector3::right(), j->transform()->right(), Vector3::up());
    EXPECT_LT(turned, -10.0f);
    EXPECT_NEAR(j->angle(), turned, 1.0f);
}

TEST_F(JointTest, LimitsHoldTheAngleWithinRange) {
    struct Case {
        float push;   // impulse on the free edge along z
        float bound;  // the limit it should stop at
    };
    for (Case c : {Case{10, -30}, Case{-10, 20}}) {
        SCOPED_TRACE(c.push);
        World::reset();
        HingeJoint* j = door();
        j->useLimits = true;
        j->limits = {-30, 20};
        Rigidbody* rb = j->GetComponent<Rigidbody>();
        steps(1);
        rb->AddForceAtPosition({0, 0, c.push}, {1, 0, 0}, ForceMode::Impulse);
        float extreme = 0;
        for (int i = 0; i < 60; ++i) {
            steps(1);
            float a = j->angle();
            if (std::fabs(a) > std::fabs(extreme)) extreme = a;
        }
        EXPECT_NEAR(extreme, c.bound, 4.5f);
        // Resting against the stop, or drifting back off it, never through it.
        EXPECT_LE(std::fabs(j->angle()), std::fabs(c.bound) + 1);
        EXPECT_GT(j->angle() * c.bound, 0);
    }
}

TEST_F(JointTest, JointBreaksUnderTooMuchLoadAndIsDestroyed) {
    struct Case {
        float breakForce;
        bool breaks;
    };
    for (Case c : {Case{10, true}, Case{1e6f, false}, Case{Physics::kInfinity, false}}) {
        SCOPED_TRACE(c.breakForce);
        World::reset();
        // A 5 kg weight hanging from a hinge above it: 49 N of load.
        BoxCollider* b = box("Weight", {0, -1, 0}, {0.5f, 0.5f, 0.5f});
        body(b, 5);
        auto* j = b->gameObject()->AddComponent<HingeJoint>();
        j->anchor = {0, 1, 0};
        j->axis = {1, 0, 0};
        j->breakForce = c.breakForce;
        Ref<HingeJoint> ref(j);
        steps(30);
        EXPECT_EQ(!ref, c.breaks);
        EXPECT_EQ(b->transform()->position().y < -1.5f, c.breaks);
    }
}

TEST_F(JointTest, HingeBetweenTwoBodiesKeepsThemTogether) {
    BoxCollider* a = box("Frame", {0, 5, 0});
    Rigidbody* fa = body(a);
    fa->isKinematic = true;
    BoxCollider* b = box("Flap", {0, 3.5f, 0}, {1, 2, 0.2f});
    body(b);
    auto* j = b->gameObject()->AddComponent<HingeJoint>();
    j->connectedBody = fa;
    j->anchor = {0, 1, 0};   // the flap's top edge, just under the frame
    steps(1);
    b->GetComponent<Rigidbody>()->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    steps(50);
    EXPECT_NEAR((b->transform()->TransformPoint({0, 1, 0}) - Vector3{0, 4.5f, 0}).magnitude(), 0.0f, 0.05f);
    EXPECT_GT(std::fabs(j->angle()), 5.0f);
    // The kinematic frame carries the flap along.
    for (int i = 0; i < 20; ++i) {
        fa->MovePosition(fa->position() + Vector3{0.05f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(b->transform()->TransformPoint({0, 1, 0}).x, 1.0f, 0.1f);
}

} // namespace physics_test
