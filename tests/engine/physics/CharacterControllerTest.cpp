// The character capsule: sliding along walls, climbing ledges up to the step offset, slope limit, landing,
// what it reports (velocity, ground, hits) and what it ignores (triggers, ignored pairs).
#include "PhysicsFixture.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"

namespace physics_test {

struct CharacterControllerTest : PhysicsTest {
    CharacterController* cc = nullptr;

    void SetUp() override {
        PhysicsTest::SetUp();
        Time::deltaTime = 0.02f;
    }
    CharacterController* character(Vector3 pos) {
        GameObject* o = GameObject::Create("Character");
        o->transform()->set_position(pos);
        cc = o->AddComponent<CharacterController>();
        cc->center = {0, 0.93f, 0};
        cc->radius = 0.28f;
        cc->height = 1.8f;
        cc->stepOffset = 0.25f;
        return cc;
    }
    Vector3 pos() const { return cc->transform()->position(); }
    // Walks for n moves of `step` with a little gravity, as a controller does each frame.
    void walk(Vector3 step, int n) {
        for (int i = 0; i < n; ++i) cc->Move(step + Vector3{0, -0.04f, 0});
    }
};

TEST_F(CharacterControllerTest, FallsOntoTheGroundAndStaysThere) {
    ground();
    character({0, 1, 0});
    EXPECT_FALSE(cc->isGrounded());
    for (int i = 0; i < 30; ++i) cc->Move({0, -0.1f, 0});
    EXPECT_TRUE(cc->isGrounded());
    // Resting skin width above the ground: the capsule's bottom is 0.03 above the object.
    EXPECT_NEAR(pos().y, cc->skinWidth - 0.03f, 0.01f);
    EXPECT_NEAR(cc->velocity().y, 0, 1e-3f);
}

TEST_F(CharacterControllerTest, VelocityIsTheMovementMadeOverTheFrameTime) {
    ground();
    character({0, 0.05f, 0});
    cc->Move({0.1f, -0.01f, 0});
    EXPECT_NEAR(cc->velocity().x, 5.0f, 1e-3f);
    // Into a wall: the movement made is what counts.
    box("Wall", {1.3f, 1, 0}, {1, 2, 4});
    walk({0.1f, 0, 0}, 10);
    EXPECT_NEAR(cc->velocity().x, 0, 1e-3f);
    EXPECT_LT(pos().x + cc->radius, 0.8f + 1e-3f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItMeetsAtAnAngle) {
    ground();
    box("Wall", {0, 1, 1.5f}, {10, 2, 1});
    character({0, 0.05f, 0});
    walk({0.05f, 0, 0.05f}, 40);
    EXPECT_GT(pos().x, 1.9f);                          // kept going sideways
    EXPECT_LT(pos().z, 1.0f - cc->radius + 1e-3f);     // never through the wall
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Sides);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsLedgesUpToTheStepOffset) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (Case c : {Case{0.15f, true}, Case{0.24f, true}, Case{0.4f, false}}) {
        SCOPED_TRACE(c.ledge);
        World::reset();
        ground();
        box("Ledge", {0, c.ledge * 0.5f, 3}, {6, c.ledge, 2});
        character({0, 0.05f, 0});
        walk({0, 0, 0.08f}, 36);
        EXPECT_EQ(pos().z > 2.5f, c.climbs);
        if (c.climbs) {
            EXPECT_NEAR(pos().y, c.ledge + cc->skinWidth - 0.03f, 0.02f);
        }
    }
}

TEST_F(CharacterControllerTest, WalksUpGentleSlopesAndNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        World::reset();
        ground();
        // A ramp rising along +z from z = 1.
        BoxCollider* ramp = box("Ramp", {0, 0, 0}, {6, 0.2f, 20});
        float a = c.degrees * Mathf::Deg2Rad;
        ramp->transform()->set_rotation(Quaternion::Euler(-c.degrees, 0, 0));
        ramp->transform()->set_position({0, std::sin(a) * 10 - std::cos(a) * 0.1f, 1 + std::cos(a) * 10});
        character({0, 0.05f, 0});
        walk({0, 0, 0.08f}, 60);
        EXPECT_EQ(pos().y > 1.0f, c.climbs);
    }
}

TEST_F(CharacterControllerTest, ReportsEachColliderMetWithItsBodyAndTheMoveDirection) {
    ground();
    BoxCollider* crate = box("Crate", {0, 0.5f, 1}, {1, 1, 1});
    Rigidbody* rb = body(crate, 5);
    rb->isKinematic = true;
    character({0, 0.05f, 0});
    std::vector<ControllerColliderHit> hits;
    cc->onControllerColliderHit.add([&](const ControllerColliderHit& h) { hits.push_back(h); });
    cc->Move({0, 0, 0.5f});
    const ControllerColliderHit* met = nullptr;
    for (auto& h : hits)
        if (h.collider == crate) met = &h;
    ASSERT_NE(met, nullptr);
    EXPECT_EQ(met->rigidbody, rb);
    EXPECT_EQ(met->gameObject, crate->gameObject());
    EXPECT_NEAR(met->moveDirection.z, 1, 1e-4f);
    EXPECT_NEAR(met->normal.z, -1, 1e-2f);
    EXPECT_EQ(met->controller, cc);
}

TEST_F(CharacterControllerTest, PassesThroughTriggersAndIgnoredColliders) {
    ground();
    BoxCollider* trigger = box("Trigger", {0, 1, 1}, {4, 2, 0.5f});
    trigger->isTrigger = true;
    BoxCollider* ghost = box("Ghost", {0, 1, 2}, {4, 2, 0.5f});
    character({0, 0.05f, 0});
    Physics::IgnoreCollision(cc, ghost);
    walk({0, 0, 0.1f}, 40);
    EXPECT_GT(pos().z, 3.5f);
}

TEST_F(CharacterControllerTest, IgnoresItsOwnBlockerAndTheIgnoredPartOfABodyButNotTheRest) {
    ground();
    character({0, 0.05f, 0});
    // A kinematic capsule the same size as the controller's, riding with it, as a blocker for other bodies.
    GameObject* blocker = GameObject::Create("CollisionBlocker", cc->transform());
    auto* cap = blocker->AddComponent<CapsuleCollider>();
    cap->center = cc->center;
    cap->radius = cc->radius;
    cap->height = cc->height;
    body(cap)->isKinematic = true;
    Physics::IgnoreCollision(cc, cap);
    // One body of two parts: the near one ignored, the far one solid.
    BoxCollider* near = box("Near", {0, 1, 1}, {4, 2, 0.5f});
    body(near)->isKinematic = true;
    BoxCollider* far = box("Far", {0, 1, 2}, {4, 2, 0.5f}, near->transform());
    far->transform()->set_position({0, 1, 3});
    Physics::IgnoreCollision(cc, near);
    walk({0, 0, 0.1f}, 40);
    // Stopped by the far part, within its skin of the face.
    EXPECT_GT(pos().z, 2.3f);
    EXPECT_LT(pos().z, 3 - 0.25f - cc->radius);
}

TEST_F(CharacterControllerTest, CrossesLayersTheMatrixSeparates) {
    ground();
    BoxCollider* wall = box("Wall", {0, 1, 1.5f}, {4, 2, 0.5f});
    wall->gameObject()->layer = 9;
    character({0, 0.05f, 0});
    Physics::IgnoreLayerCollision(0, 9);
    walk({0, 0, 0.1f}, 40);
    EXPECT_GT(pos().z, 3.0f);
    Physics::ResetSettings();
}

TEST_F(CharacterControllerTest, GetsOutOfAnOverlapBeforeMoving) {
    ground();
    box("Wall", {0.5f, 1, 0}, {0.6f, 2, 4});
    character({0, 0.05f, 0});   // the capsule reaches 0.28 into the wall's near face at x = 0.2
    cc->Move({0, -0.01f, 0});
    EXPECT_LT(pos().x, 0.2f - cc->radius + 1e-3f);
}

TEST_F(CharacterControllerTest, DoesNothingWhileDisabled) {
    ground();
    character({0, 0.05f, 0});
    cc->enabled = false;
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(pos().x, 0);
    EXPECT_FALSE(cc->isGrounded());
}

} // namespace physics_test
