// A body rebuilt in the simulation when its centre of mass or its rotation locks change (as a motorbike's are at
// take-off, landing and in a crash) goes on as it was: it keeps both velocities, and a contact it already has
// raises no fresh enter (which a fast bike would take for a crash) and no exit.
#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {

namespace {

struct Change {
    const char* name;
    Vector3 centre;
    RigidbodyConstraints constraints;
};

const Change kChanges[] = {
    {"mass lowered", {0, -0.6f, 0}, RigidbodyConstraints::None},
    {"roll locked", {0, 0, 0}, RigidbodyConstraints::FreezeRotationZ},
    {"both, as in the air", {0, 0.2f, 0}, RigidbodyConstraints::FreezeRotationZ},
};

} // namespace

TEST_F(PhysicsTest, ARebuiltBodyKeepsBothVelocities) {
    for (const Change& c : kChanges) {
        World::reset();
        BoxCollider* b = box("Bike", {0, 20, 0}, {0.5f, 0.6f, 1.7f});
        Rigidbody* rb = body(b, 200);
        rb->useGravity = false;
        rb->angularDrag = 0;
        steps(1);
        const Vector3 v{3, 0.5f, 12}, w{0, 1.5f, 0};
        rb->set_velocity(v);
        rb->set_angularVelocity(w);
        steps(1);
        rb->centerOfMass = c.centre;
        rb->constraints = c.constraints;
        steps(1);
        EXPECT_LT(Vector3::Distance(rb->velocity(), v), 1e-3f) << c.name;
        EXPECT_LT(Vector3::Distance(rb->angularVelocity(), w), 1e-3f) << c.name;
    }
}

TEST_F(PhysicsTest, ARebuiltBodyRaisesNoFreshContact) {
    for (const Change& c : kChanges) {
        World::reset();
        ContactLog::lines().clear();
        ground();
        BoxCollider* b = box("Bike", {0, 0.3f, 0}, {0.5f, 0.6f, 1.7f});
        Rigidbody* rb = body(b, 200);
        b->gameObject()->AddComponent<ContactLog>();
        steps(20);   // resting on the ground
        auto& log = ContactLog::lines();
        ASSERT_EQ(std::count(log.begin(), log.end(), "Bike.CollisionEnter(Ground)"), 1) << c.name;
        log.clear();
        // Changed, changed back and changed again, a step apart and within one step.
        for (int i = 0; i < 6; ++i) {
            const bool changed = i % 2 == 0;
            rb->centerOfMass = changed ? c.centre : Vector3{};
            rb->constraints = changed ? c.constraints : RigidbodyConstraints::None;
            if (i == 4) rb->centerOfMass = Vector3{0, 0.1f, 0};
            steps(1);
        }
        EXPECT_EQ(std::count(log.begin(), log.end(), "Bike.CollisionEnter(Ground)"), 0) << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "Bike.CollisionExit(Ground)"), 0) << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "Bike.CollisionStay(Ground)"), 6) << c.name;
    }
}

} // namespace physics_test
