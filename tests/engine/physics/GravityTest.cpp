// Gravity changed while bodies fly reaches them at the next step: awake, asleep, just made dynamic, or with their
// own gravity off.
#include "PhysicsFixture.h"

namespace physics_test {

TEST_F(PhysicsTest, ChangedGravityReachesEveryBodyAtTheNextStep) {
    struct Case {
        const char* name;
        Vector3 gravity;
        bool useGravity;
        Vector3 expected;   // velocity gained over the steps after the change
    };
    const Case cases[] = {
        {"sideways", {5, 0, 0}, true, {5, 0, 0}},
        {"none", {0, 0, 0}, true, {0, 0, 0}},
        {"stronger", {0, -20, 0}, true, {0, -20, 0}},
        {"own gravity off", {5, 0, 0}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        World::reset();
        Rigidbody* flying = body(box("Flying", {0, 50, 0}));
        Rigidbody* limb = body(sphere("Limb", {10, 50, 0}));
        limb->isKinematic = true;
        steps(5);
        Physics::gravity = c.gravity;
        flying->useGravity = c.useGravity;
        limb->useGravity = c.useGravity;
        limb->isKinematic = false;
        steps(1);
        const Vector3 v0 = flying->velocity(), l0 = limb->velocity();
        steps(50);   // one second
        EXPECT_LT(Vector3::Distance(flying->velocity() - v0, c.expected), 1e-2f) << c.name;
        EXPECT_LT(Vector3::Distance(limb->velocity() - l0, c.expected), 1e-2f) << c.name;
    }
    Physics::ResetSettings();
}

} // namespace physics_test
