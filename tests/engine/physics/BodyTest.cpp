// Rigid bodies: falling and resting, poses written back, kinematic moves, constraints, forces, compounds.
#include "PhysicsFixture.h"

namespace physics_test {

// Adds nothing to PhysicsTest but a suite name. The numbers below rest on a step of 0.02 s, so 50
// steps make one second.
struct BodyTest : PhysicsTest {};

TEST_F(BodyTest, FallingBoxLandsAndRestsOnTheGround) {
    ground();
    BoxCollider* b = box("Crate", {0, 5, 0});
    Rigidbody* rb = body(b);
    // 20 steps are 0.4 s, in which a free fall covers about 0.8 m and reaches about 3.9 m/s; the
    // limits leave room around both.
    steps(20);
    EXPECT_LT(b->transform()->position().y, 4.5f);
    EXPECT_LT(rb->velocity().y, -1.0f);
    steps(200);
    // The crate's centre rests half its height above the ground, whose top is at y = 0.
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(b->transform()->rotation(), Quaternion::identity()), 0.0f, 1.0f);
    // Compared exactly: the body and its transform must report the same pose, not merely a close
    // one.
    EXPECT_EQ(rb->position(), b->transform()->position());
}

TEST_F(BodyTest, BodyUnderAParentGetsItsWorldPoseWritten) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->set_position({10, 0, 0});
    holder->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    BoxCollider* b = box("Child", {10, 5, 0}, {1, 1, 1}, holder->transform());
    // Sets the world position again after parenting, so the start does not depend on how the
    // helper places a child.
    b->transform()->set_position({10, 5, 0});
    body(b);
    steps(10);
    Vector3 p = b->transform()->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    // Were the world pose stored as the local one, the holder's quarter turn would swing the 10 m
    // offset round and z would be 10 m off.
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    // 10 steps are 0.2 s, so the fall is 0.5 * 9.81 * 0.04 = 0.196 m and y about 4.80. The
    // tolerance takes up the difference between stepping and the exact formula.
    float expected = 5 - 0.5f * 9.81f * 0.2f * 0.2f;
    EXPECT_NEAR(p.y, expected, 0.05f);
    // The holder sits at y = 0 and turns only about y, so local and world height agree.
    EXPECT_NEAR(b->transform()->localPosition().y, p.y, 1e-3f);
}

TEST_F(BodyTest, TransformMovesTeleportAndGravityCanBeOff) {
    BoxCollider* b = box("Floating", {0, 3, 0});
    Rigidbody* rb = body(b);
    rb->useGravity = false;
    steps(10);
    EXPECT_NEAR(b->transform()->position().y, 3.0f, 1e-4f);
    // Moving the transform between steps has to carry the simulated body along. The ray below
    // checks that, since it finds the body at the new place and not just the transform.
    b->transform()->set_position({5, 1, 0});
    steps(1);
    EXPECT_NEAR(b->transform()->position().x, 5.0f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.bodyObject(), b->gameObject());
}

TEST_F(BodyTest, ForceModesChangeVelocityByTheirRules) {
    struct Case {
        ForceMode mode;
        float expected;   // velocity after one step of force 10 on mass 2
    };
    // Force 10 on mass 2 over 0.02 s gives 10 / 2 * 0.02 = 0.1. Acceleration leaves out the mass
    // (0.2), Impulse leaves out the time (5), and VelocityChange leaves out both (10).
    for (Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f}, Case{ForceMode::Impulse, 5.0f},
                   Case{ForceMode::VelocityChange, 10.0f}}) {
        SCOPED_TRACE(int(c.mode));
        World::reset();
        Rigidbody* rb = body(sphere("Ball", {0, 0, 0}), 2);
        rb->useGravity = false;
        rb->AddForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);
    }
}

TEST_F(BodyTest, TorqueAtPositionSpinsAndPointVelocityFollows) {
    Rigidbody* rb = body(sphere("Wheel", {0, 0, 0}));
    rb->useGravity = false;
    // Without this the spin would fade during the step and the point's speed would fall short of
    // 2.
    rb->angularDrag = 0;
    rb->set_angularVelocity({0, 2, 0});
    steps(1);
    // Positive turn about +y carries +z (forward) towards +x (right).
    Vector3 v = rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3{0, 0, 1});
    // The point is 1 m from the axis and the spin is 2 rad/s, so it moves at 2 m/s.
    EXPECT_NEAR(v.x, 2.0f, 1e-2f);
    EXPECT_NEAR(v.z, 0.0f, 1e-2f);
    Rigidbody* pushed = body(sphere("Pushed", {5, 0, 0}));
    pushed->useGravity = false;
    // The push along z acts 0.5 m to the side of the centre, so it both moves and turns the ball.
    // The velocities are read without a step: an impulse must show at once.
    pushed->AddForceAtPosition({0, 0, 10}, {5.5f, 0, 0}, ForceMode::Impulse);
    EXPECT_GT(pushed->velocity().z, 1.0f);
    EXPECT_GT(std::fabs(pushed->angularVelocity().y), 0.1f);
}

TEST_F(BodyTest, AngularVelocityIsClampedAndDragSlows) {
    Rigidbody* rb = body(sphere("Spinner", {0, 0, 0}));
    rb->useGravity = false;
    // Far above the limit of 7 rad/s that applies when none is set, so the step has to cut it
    // down.
    rb->set_angularVelocity({0, 100, 0});
    rb->drag = 1;
    rb->set_velocity({10, 0, 0});
    steps(1);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 7.0f, 0.1f);
    // With the step above this makes 50, one second in all. Drag divides the speed by 1 + 1 * 0.02
    // on each step, which leaves about 3.7 of the 10 m/s.
    steps(49);
    // One second at drag 1: 10 * (1 / 1.02)^50.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1 / 1.02f, 50.0f), 0.1f);
}

TEST_F(BodyTest, ConstraintsFreezeWorldPositionsAndOwnRotations) {
    struct Case {
        const char* name;
        RigidbodyConstraints c;
        Vector3 torque;     // world
        bool turns;
    };
    // The body is turned 90 degrees about y: its own z lies along world x.
    const Case cases[] = {
        {"free", RigidbodyConstraints::None, {1, 0, 0}, true},
        {"freeze all rotation", RigidbodyConstraints::FreezeRotation, {1, 1, 1}, false},
        {"own z about world x", RigidbodyConstraints::FreezeRotationZ, {1, 0, 0}, false},
        {"own z, turned about world z", RigidbodyConstraints::FreezeRotationZ, {0, 0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::reset();
        BoxCollider* b = box("Block", {0, 0, 0});
        b->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
        Rigidbody* rb = body(b);
        rb->useGravity = false;
        rb->constraints = c.c;
        steps(1);
        Quaternion before = b->transform()->rotation();
        // As a velocity change, 5 rad/s for 10 steps turns a free body by up to about 1 rad, well
        // over the 1 degree limit below. A locked axis must stay under it.
        rb->AddTorque(c.torque * 5, ForceMode::VelocityChange);
        steps(10);
        EXPECT_EQ(Quaternion::Angle(before, b->transform()->rotation()) > 1.0f, c.turns);
    }
    World::reset();
    Rigidbody* rb = body(box("Slider", {0, 0, 0}));
    rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY;
    rb->AddForce({5, 5, 5}, ForceMode::VelocityChange);
    // Velocity is given in both ways, by force and by setting it, and the locks must hold against
    // either. Gravity is on, so the y lock carries the weight too. Only z moves: 5 m/s for 0.2 s
    // is 1 m.
    rb->set_velocity(rb->velocity() + Vector3{3, 0, 0});
    steps(10);
    Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-2f);
}

TEST_F(BodyTest, KinematicMovePositionMovesAndPushes) {
    ground();
    // At 0.6 the box hangs 0.1 above the ground, so it does not rub along it while pushing.
    BoxCollider* pusher = box("Pusher", {0, 0.6f, 0});
    Rigidbody* k = body(pusher);
    k->isKinematic = true;
    SphereCollider* ball = sphere("Ball", {2, 0.5f, 0});
    body(ball);
    steps(5);
    EXPECT_NEAR(pusher->transform()->position().y, 0.6f, 1e-4f);   // no gravity on kinematic bodies
    for (int i = 0; i < 50; ++i) {
        // Each step aims 0.1 m beyond the present position, so 50 steps carry the pusher from 0 to
        // 5.
        k->MovePosition(k->position() + Vector3{0.1f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 5.0f, 1e-3f);
    // The ball began at x = 2, so it can only be this far along if the pusher drove it ahead.
    EXPECT_GT(ball->transform()->position().x, 5.4f);
}

TEST_F(BodyTest, ChildCollidersFormOneCompoundBody) {
    ground();
    GameObject* car = GameObject::Create("Car");
    car->transform()->set_position({0, 3, 0});
    // The body's object has no collider of its own; its shape comes entirely from the two
    // children.
    Rigidbody* rb = car->AddComponent<Rigidbody>();
    BoxCollider* left = box("Left", {-1, 3, 0}, {1, 1, 1}, car->transform());
    BoxCollider* right = box("Right", {1, 3, 0}, {1, 1, 1}, car->transform());
    // True before any step: the link comes from the hierarchy, not from the simulation.
    EXPECT_EQ(left->attachedRigidbody(), rb);
    steps(150);
    // Resting on both child boxes, level, centred between them.
    EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(left->transform()->position().x, -1.0f, 0.02f);
    EXPECT_NEAR(right->transform()->position().y, 0.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    // A hit names the child that was struck but the body of the whole car.
    EXPECT_EQ(hit.collider, right);
    EXPECT_EQ(hit.rigidbody, rb);
    // Losing a child keeps the body whole with the other.
    Destroy(left->gameObject());
    steps(1);
    // The ray stops at y = 0.1, just above the ground, so only the removed box could have been
    // hit.
    EXPECT_FALSE(Physics::Raycast({-1, 5, 0}, {0, -1, 0}, hit, 4.9f));
    steps(100);
    EXPECT_NEAR(right->transform()->position().y, 0.5f, 0.05f);
}

// Colliders already in the world, on the object and however deep below it, join a body added there; colliders
// elsewhere stay as they were.
TEST_F(BodyTest, CollidersInTheWorldJoinABodyAddedAboveThem) {
    ground();
    GameObject* car = GameObject::Create("Car");
    car->transform()->set_position({0, 3, 0});
    GameObject* mid = GameObject::Create("Mid", car->transform());
    BoxCollider* part = box("Part", {-1, 3, 0}, {1, 1, 1}, car->transform());
    BoxCollider* deep = box("Deep", {1, 3, 0}, {1, 1, 1}, mid->transform());
    BoxCollider* post = box("Post", {6, 3, 0});
    // Steps first so that the colliders are already in the simulation, without a body, when one is
    // added above them.
    steps(5);
    Rigidbody* rb = car->AddComponent<Rigidbody>();
    steps(150);
    EXPECT_NEAR(part->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(deep->transform()->position().y, 0.5f, 0.05f);
    // Compared exactly, since a collider outside the car must not move at all.
    EXPECT_EQ(post->transform()->position().y, 3.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, deep);
    EXPECT_EQ(hit.rigidbody, rb);
    ASSERT_TRUE(Physics::Raycast({6, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, post);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(BodyTest, DisabledBodyLeavesItsCollidersStatic) {
    BoxCollider* b = box("Crate", {0, 5, 0});
    Rigidbody* rb = body(b);
    rb->enabled = false;
    steps(20);
    EXPECT_NEAR(b->transform()->position().y, 5.0f, 1e-5f);
    // A disabled body is not reported as attached, though the collider can still be hit by a ray.
    EXPECT_EQ(b->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    rb->enabled = true;
    steps(20);
    // Once enabled, the body falls as usual: about 0.8 m in 0.4 s, from 5 to roughly 4.2.
    EXPECT_LT(b->transform()->position().y, 4.5f);
}

// The answer is kept between steps: every change of the hierarchy that can change it must be seen at once.
TEST_F(BodyTest, AttachedBodyFollowsEveryHierarchyChange) {
    GameObject* car = GameObject::Create("Car");
    GameObject* truck = GameObject::Create("Truck");
    Rigidbody* truckBody = truck->AddComponent<Rigidbody>();
    BoxCollider* part = box("Part", {0, 0, 0}, {1, 1, 1}, car->transform());
    GameObject* mid = GameObject::Create("Mid", car->transform());
    BoxCollider* deep = box("Deep", {0, 0, 0}, {1, 1, 1}, mid->transform());
    EXPECT_EQ(part->attachedRigidbody(), nullptr);

    Rigidbody* carBody = car->AddComponent<Rigidbody>();
    EXPECT_EQ(part->attachedRigidbody(), carBody);
    EXPECT_EQ(deep->attachedRigidbody(), carBody);
    // The nearest body upwards wins, so the one on Mid takes over from the car's.
    Rigidbody* midBody = mid->AddComponent<Rigidbody>();
    EXPECT_EQ(deep->attachedRigidbody(), midBody);

    // A disabled body is passed over and the search goes on up to the car, not ended with no
    // answer.
    midBody->enabled = false;
    EXPECT_EQ(deep->attachedRigidbody(), carBody);
    midBody->enabled = true;
    EXPECT_EQ(deep->attachedRigidbody(), midBody);

    part->transform()->SetParent(truck->transform());
    EXPECT_EQ(part->attachedRigidbody(), truckBody);
    truck->SetActive(false);
    // With its only body's object inactive, the part has none; the car it used to belong to must
    // not come back.
    EXPECT_EQ(part->attachedRigidbody(), nullptr);
    truck->SetActive(true);
    EXPECT_EQ(part->attachedRigidbody(), truckBody);

    Destroy(midBody);
    EXPECT_EQ(deep->attachedRigidbody(), carBody);   // going: no longer found, even before the frame ends
    steps(1);
    EXPECT_EQ(deep->attachedRigidbody(), carBody);
    // An object without a body moved above the collider takes it to another body.
    mid->transform()->SetParent(truck->transform());
    EXPECT_EQ(deep->attachedRigidbody(), truckBody);
    // A change elsewhere in the world must leave the kept answer as it is.
    GameObject::Create("Unrelated");
    EXPECT_EQ(deep->attachedRigidbody(), truckBody);
    mid->transform()->SetParent(car->transform());
    EXPECT_EQ(deep->attachedRigidbody(), carBody);
    // The part was moved to the truck earlier, so the car's end must not touch its answer.
    Destroy(car);
    steps(1);
    EXPECT_EQ(part->attachedRigidbody(), truckBody);
}

TEST_F(BodyTest, SleepingBodyStaysUntilWoken) {
    Rigidbody* rb = body(sphere("Ball", {0, 5, 0}));
    steps(1);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    steps(10);
    // One step of falling before Sleep costs about 4 mm, which the tolerance allows; asleep, the
    // ball must not sink further.
    EXPECT_NEAR(rb->transform()->position().y, 5.0f, 0.01f);
    rb->WakeUp();
    steps(10);
    // 0.2 s of falling takes it about 0.2 m down, to near 4.8.
    EXPECT_LT(rb->transform()->position().y, 4.9f);
}

TEST_F(BodyTest, AnImpulseRightAfterLeavingKinematicMovesTheBody) {
    struct Case {
        ForceMode mode;
        bool atPosition;
    };
    // The push at a position goes through the body's centre, so it must give the same speed as the
    // plain impulse.
    for (Case c : {Case{ForceMode::Impulse, false}, Case{ForceMode::Impulse, true}, Case{ForceMode::VelocityChange, false}}) {
        World::reset();
        Rigidbody* rb = body(box("Limb", {0, 5, 0}), 2);
        rb->isKinematic = true;
        rb->useGravity = false;
        steps(2);
        // No step runs between here and the check, so the push must work on a body that was
        // kinematic a moment ago and not be lost.
        rb->isKinematic = false;
        if (c.atPosition) rb->AddForceAtPosition({4, 0, 0}, rb->position(), c.mode);
        else rb->AddForce({4, 0, 0}, c.mode);
        // Impulse 4 on mass 2 gives 2 m/s; a velocity change ignores the mass and gives the full
        // 4.
        EXPECT_NEAR(rb->velocity().x, c.mode == ForceMode::Impulse ? 2.0f : 4.0f, 1e-3f);
    }
}

} // namespace physics_test
