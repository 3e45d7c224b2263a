// Ray, line, sweep and overlap queries: distances, masks, trigger policy, starting inside a collider.
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace physics_test {

struct QueryTest : PhysicsTest {};

TEST_F(QueryTest, RaycastReportsNearestSurfaceWithNormalAndCollider) {
    BoxCollider* near = box("Near", {0, 0, 5});
    box("Far", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The unit box is centred at z = 5, so its front face is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.transform(), near->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The three misses: a range that ends 0.1 short of the face, a ray pointing away from both
    // boxes, and a zero direction, which must count as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(QueryTest, RaycastOnRoundShapesIsPrecise) {
    sphere("Ball", {0, 0, 10}, 2);
    auto* cap = GameObject::Create("Pill");
    cap->transform()->set_position({10, 0, 0});
    auto* c = cap->AddComponent<CapsuleCollider>();
    c->radius = 0.5f;
    c->height = 3;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Centre at 10 less the radius of 2.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-2f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-2f);
    // The capsule's height of 3 includes its round ends, so the upper tip is at y = 1.5 and a ray
    // from y = 5 travels 3.5.
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-2f);
}

// Rays land exactly on faces of large and turned boxes and on spheres, wherever they fall.
TEST_F(QueryTest, RaycastOnLargeBoxesAndSpheresIsExact) {
    box("Slab", {0, -0.5f, 0}, {2000, 1, 2000});
    BoxCollider* turned = box("Turned", {3000, 0, 0}, {400, 400, 400});
    turned->transform()->set_rotation(Quaternion::Euler(0, 30, 0));
    sphere("Ball", {0, 0, 3000}, 100);
    // The slab's top is at y = 0, so its rays travel exactly their starting height, even one unit
    // from the edge at 1000. Turning the second box about y leaves its top level at y = 200, hence
    // 300 - 200 = 100. The ball's near side is at 3000 - 100 = 2900, which is 400 from the last
    // origin.
    const struct { Vector3 from, dir; float distance; } cases[] = {
        {{0, 10, 0}, {0, -1, 0}, 10},
        {{973.3f, 10, -811.7f}, {0, -1, 0}, 10},
        {{-999, 3.25f, 999}, {0, -1, 0}, 3.25f},
        {{3000, 300, 57.1f}, {0, -1, 0}, 100},
        {{0, 0, 2500}, {0, 0, 1}, 400},
    };
    for (auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.from, c.dir, hit, 5000)) << c.from;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.from;
    }
}

TEST_F(QueryTest, RayStartingInsideAColliderSkipsIt) {
    struct Case {
        const char* name;
        Vector3 origin;
        bool hitsOuter;
    };
    // An inner box holding the origin, an outer wall beyond it.
    box("Inner", {0, 0, 0}, {2, 2, 2});
    BoxCollider* wall = box("Wall", {0, 0, 6});
    // The inner box spans z = -1 to 1. From 0 and 0.99 the ray starts within it and must go on to
    // the wall, while from -3 it meets the inner box's front face first, so the wall is not the
    // answer.
    for (Case c : {Case{"centre", {0, 0, 0}, true}, Case{"near face", {0, 0, 0.99f}, true},
                   Case{"outside", {0, 0, -3}, false}}) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider == wall, c.hitsOuter);
    }
    // The list leaves out the box around the origin as well, so only the wall is counted.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
}

// The three boxes stand in line along the ray at z = 2, 4 and 8. Whichever is reported is the
// nearest one that the mask and trigger policy let through, so each row shows which filter acted.
TEST_F(QueryTest, LayerMaskAndTriggerPolicy) {
    BoxCollider* solid = box("Solid", {0, 0, 8});
    solid->gameObject()->layer = 8;
    BoxCollider* trig = box("Trigger", {0, 0, 4});
    trig->isTrigger = true;
    BoxCollider* skipped = box("IgnoreRaycast", {0, 0, 2});
    skipped->gameObject()->layer = Physics::kIgnoreRaycastLayer;
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction q;
        bool global;
        Collider* expect;
    };
    using Q = QueryTriggerInteraction;
    const Case cases[] = {
        {"default sees triggers", Physics::DefaultRaycastLayers, Q::UseGlobal, true, trig},
        {"global off", Physics::DefaultRaycastLayers, Q::UseGlobal, false, solid},
        {"ignore overrides global", Physics::DefaultRaycastLayers, Q::Ignore, true, solid},
        {"collide overrides global", Physics::DefaultRaycastLayers, Q::Collide, false, trig},
        {"only layer 8", 1 << 8, Q::Collide, true, solid},
        {"only layer 9", 1 << 9, Q::Collide, true, nullptr},
        {"all layers", Physics::AllLayers, Q::UseGlobal, true, skipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is a static setting of Physics, so it must be written before each case; the last
        // row leaves it true.
        Physics::queriesHitTriggers = c.global;
        RaycastHit hit;
        bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.q);
        EXPECT_EQ(any ? hit.collider : nullptr, c.expect);
        // A radius of 10 reaches all three boxes, so under the same filters the sphere must find
        // something exactly when the ray does.
        EXPECT_EQ(Physics::CheckSphere({0, 0, 0}, 10, c.mask, c.q), c.expect != nullptr);
    }
}

TEST_F(QueryTest, RaycastAllIsSortedAndLinecastStopsAtItsEnd) {
    // Created in an order that differs from their distance, so creation order cannot pass for
    // sorted order.
    box("C", {0, 0, 9});
    box("A", {0, 0, 3});
    box("B", {0, 0, 6});
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name, "A");
    EXPECT_EQ(hits[1].gameObject()->name, "B");
    EXPECT_EQ(hits[2].gameObject()->name, "C");
    // The front faces are at 2.5, 5.5 and 8.5, so a range of 6 keeps A and B.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 6).size(), 2u);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 5}, hit));
    EXPECT_EQ(hit.gameObject()->name, "A");
    // This segment ends at z = 2, before A's face at 2.5; the next one has no length and must
    // miss.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 2}));
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(QueryTest, SphereAndCapsuleCastsReportTheFirstContact) {
    box("Wall", {0, 0, 10}, {10, 10, 1});
    box("Around", {0, 0, 0}, {0.5f, 0.5f, 0.5f});   // overlaps the start: never reported
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    // The distance is how far the centre travels: the wall's face is at 9.5 and a sphere of radius
    // 1 touches it with its centre at 8.5. The reported point lies on the wall itself.
    EXPECT_NEAR(hit.distance, 8.5f, 0.02f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1, 0.02f);
    // Same sweep, but its range of 8 ends half a unit before contact.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 1, {0, 0, 1}, hit, 8));
    ASSERT_TRUE(Physics::CapsuleCast({0, -1, 0}, {0, 1, 0}, 0.5f, {0, 0, 1}, hit));
    // The two points are the centres of the end spheres, so the leading side is 0.5 ahead of them
    // and contact comes at 9.5 - 0.5 = 9.
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    // A capsule wider than the gap between two posts hits them; a thin one passes.
    box("Post", {3, 0, 20});
    // The post spans z = 19.5 to 20.5. Both capsules lie along x and move along it with radius
    // 0.4: at z = 19.5 the capsule covers 19.1 to 19.9 and strikes the post, at z = 18 it covers
    // 17.6 to 18.4 and passes by.
    EXPECT_TRUE(Physics::CapsuleCast({0, 0, 19.5f}, {-2, 0, 19.5f}, 0.4f, {1, 0, 0}, hit));
    EXPECT_FALSE(Physics::CapsuleCast({0, 0, 18}, {-2, 0, 18}, 0.4f, {1, 0, 0}, hit));
}

TEST_F(QueryTest, OverlapsListCollidersInCreationOrderAndRespectTheBuffer) {
    box("First", {2, 0, 0});
    box("Second", {-2, 0, 0});
    box("Far", {20, 0, 0});
    BoxCollider* trig = box("Zone", {0, 2, 0});
    trig->isTrigger = true;
    // Each of the three near boxes begins 1.5 from the origin, inside the radius of 2, while Far
    // begins at 19.5. Without a filter the trigger is listed too.
    auto found = Physics::OverlapSphere({0, 0, 0}, 2);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->gameObject()->name, "First");
    EXPECT_EQ(found[1]->gameObject()->name, "Second");
    EXPECT_EQ(found[2]->gameObject()->name, "Zone");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(), 2u);
    Collider* buffer[2] = {};
    // Three colliders match but the buffer holds two, so the result is the number written and the
    // third is dropped.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2, buffer, 2), 2);
    EXPECT_EQ(buffer[1]->gameObject()->name, "Second");
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 1));
    // This thin capsule along the x axis reaches only y = 0.2, well under the zone, which begins
    // at y = 1.5.
    EXPECT_EQ(Physics::OverlapCapsule({-3, 0, 0}, {3, 0, 0}, 0.2f).size(), 2u);
    EXPECT_EQ(Physics::OverlapBox({2, 0, 0}, {0.6f, 0.6f, 0.6f}).size(), 1u);
}

TEST_F(QueryTest, DisabledAndInactiveCollidersAreNotFound) {
    BoxCollider* a = box("A", {0, 0, 3});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // No step is run between the changes here, so a query has to notice each toggle by itself.
    a->enabled = false;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    a->enabled = true;
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, ScaledRotatedAndMovedCollidersAreFoundWhereTheyAre) {
    BoxCollider* b = box("Plank", {0, 0, 10});
    b->transform()->set_localScale({1, 1, 4});   // 4 deep: front face at z = 8
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    b->transform()->set_rotation(Quaternion::Euler(0, 90, 0));   // now 4 wide, 1 deep
    steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Turned by 90 degrees, the box is 1 deep again, which puts its front face at 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Extents are half sizes: the 4 units now along x give 2.
    EXPECT_NEAR(b->bounds().extents.x, 2.0f, 1e-4f);
    // The centre is an offset in the object's own space. Here y is neither scaled nor turned, so
    // the box rises by 2 to span y = 1.5 to 2.5 and the ray at y = 0 passes beneath it.
    b->center = {0, 2, 0};
    steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(b->ClosestPoint({0, 2, 0}).z, hit.point.z, 1e-3f);
}

TEST_F(QueryTest, MeshColliderIsHitFromBothSides) {
    GameObject* o = GameObject::Create("Floor");
    auto* m = o->AddComponent<MeshCollider>();
    m->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    m->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 99};   // the last triangle is broken and left out
    RaycastHit hit;
    // The point x = 1, z = 1 lies on the diagonal shared by the two good triangles, so this also
    // shows that there is no gap along their common edge.
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // The sign of the normal is left open; only its being vertical is checked.
    EXPECT_NEAR(std::fabs(hit.normal.y), 1.0f, 1e-3f);
    EXPECT_TRUE(Physics::Raycast({1, -3, 1}, {0, 1, 0}));
    EXPECT_FALSE(Physics::Raycast({6, 3, 1}, {0, -1, 0}));
}

} // namespace physics_test
