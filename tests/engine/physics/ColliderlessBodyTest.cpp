// A kinematic limb whose collider is off (a ragdoll's bone while its figure walks) follows its bone, can be hit by
// nothing, and picks up the collider, the bone's velocity and gravity again whenever it is switched back.
#include "PhysicsFixture.h"

namespace physics_test {

namespace {

struct Limb {
    Transform* root;
    Rigidbody* body;
    CapsuleCollider* collider;
};

// A figure's root with one limb a child of it, the limb's collider off as it is while the figure walks.
Limb limb(Vector3 at) {
    GameObject* root = GameObject::Create("Figure");
    root->transform()->set_position(at);
    GameObject* o = GameObject::Create("Limb", root->transform());
    o->transform()->set_localPosition({0, 1, 0});
    auto* c = o->AddComponent<CapsuleCollider>();
    c->radius = 0.3f;
    c->height = 1.2f;
    c->enabled = false;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    return {root->transform(), rb, c};
}

// What a ray straight down onto the limb's place meets: "Limb", "Ground" or "".
std::string below(const Limb& l) {
    RaycastHit hit;
    Vector3 p = l.body->transform()->position();
    if (!Physics::Raycast(p + Vector3{0, 5, 0}, Vector3::down(), hit, 20)) return "";
    return hit.collider->gameObject()->name;
}

constexpr float kWalk = 0.05f;   // the root's move each step: 2.5 m/s

void walk(const Limb& l, int n) {
    for (int i = 0; i < n; ++i) {
        l.root->set_position(l.root->position() + Vector3{kWalk, 0, 0});
        PhysicsTest::steps(1);
    }
}

} // namespace

TEST_F(PhysicsTest, ALimbWithoutItsColliderIsHitByNothingAndFollowsItsBone) {
    ground();
    Limb l = limb({0, 0, 0});
    walk(l, 5);
    EXPECT_EQ(below(l), "Ground");
    EXPECT_TRUE(Physics::OverlapSphere(l.body->transform()->position(), 0.5f).empty());
    // Bullet still steps it: the bone's motion is its velocity.
    EXPECT_NEAR(l.body->velocity().x, kWalk / Time::fixedDeltaTime, 1e-2f);

    struct Case {
        const char* name;
        bool collider;
        const char* hit;
    };
    const Case cases[] = {
        {"collider on", true, "Limb"},
        {"collider off", false, "Ground"},
        {"on again", true, "Limb"},
        {"off again", false, "Ground"},
    };
    for (const Case& c : cases) {
        l.collider->enabled = c.collider;
        walk(l, 3);
        EXPECT_EQ(below(l), c.hit) << c.name;
        EXPECT_EQ(Physics::OverlapSphere(l.body->transform()->position(), 0.5f).size(), c.collider ? 1u : 0u) << c.name;
        EXPECT_NEAR(l.body->transform()->localPosition().y, 1.0f, 1e-4f) << c.name;
    }
}

TEST_F(PhysicsTest, ALimbLeavingKinematicFallsWithOrWithoutItsCollider) {
    struct Case {
        const char* name;
        bool collider;
    };
    for (const Case& c : {Case{"ragdoll", true}, Case{"bare", false}}) {
        World::reset();
        ground();
        Limb l = limb({0, 2, 0});
        walk(l, 5);
        l.collider->enabled = c.collider;
        l.body->isKinematic = false;
        steps(1);
        // The bone's walk goes on in the falling limb.
        EXPECT_NEAR(l.body->velocity().x, kWalk / Time::fixedDeltaTime, 0.1f) << c.name;
        EXPECT_LT(l.body->velocity().y, 0.0f) << c.name;
        steps(60);
        EXPECT_LT(l.body->transform()->position().y, 2.0f) << c.name;
        // Kinematic again, without the collider: back on its bone and out of reach of rays.
        l.collider->enabled = false;
        l.body->isKinematic = true;
        l.body->transform()->set_localPosition({0, 1, 0});
        walk(l, 3);
        EXPECT_EQ(below(l), "Ground") << c.name;
        EXPECT_NEAR(l.body->velocity().x, kWalk / Time::fixedDeltaTime, 1e-2f) << c.name;
        l.collider->enabled = true;
        walk(l, 1);
        EXPECT_EQ(below(l), "Limb") << c.name;
    }
}

TEST_F(PhysicsTest, ALimbWithoutItsColliderLetsBodiesThrough) {
    ground();
    Limb l = limb({0, 0, 0});
    l.body->gameObject()->AddComponent<ContactLog>();
    ContactLog::lines().clear();
    BoxCollider* crate = box("Crate", {0, 3, 0}, {0.4f, 0.4f, 0.4f});
    body(crate, 5)->gameObject()->AddComponent<ContactLog>();
    steps(90);
    // It fell through the limb's place onto the ground, and nobody heard of the limb.
    EXPECT_NEAR(crate->transform()->position().y, 0.2f, 0.02f);
    for (const std::string& line : ContactLog::lines()) EXPECT_EQ(line.find("Limb"), std::string::npos) << line;
}

} // namespace physics_test
