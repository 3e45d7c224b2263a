// Rays walked down the broadphase together meet the same leaves, in the same order, as each ray on its own.
#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/RayBundle.h"
#include "engine/physics/WatchedBroadphase.h"

namespace physics_test {

namespace {

// What the broadphase's own ray walk gives for one segment.
struct Leaves : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*> out;
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

std::vector<const btCollisionObject*> alone(btDbvtBroadphase& bp, const btVector3& from, const btVector3& to) {
    Leaves cb;
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    cb.m_lambda_max = dir.dot(to - from);
    bp.rayTest(from, to, cb);
    return cb.out;
}

struct Segment {
    btVector3 from, to;
};

// How many candidates one ray straight down from `top` to y = -0.5 meets, the fixed set's taken from `near`.
size_t cast_down(const WatchedBroadphase& bp, FixedLeaves& near, const btVector3& top) {
    RayBundle rays;
    MovingLeaves moving;
    rays.add(top, {top.x(), -0.5f, top.z()});
    rays.cast(bp, near, moving, 0.5f);
    return rays.candidates(0).size();
}

} // namespace

struct RayBundleTest : PhysicsTest {
    // A crowded street: a grid of overlapping static boxes of all sizes, a ground slab under them, and bodies
    // dropped among them, so that both broadphase trees hold many leaves whose boxes touch and overlap.
    static void crowd() {
        Random::InitState(7);
        box("Ground", {0, -0.5f, 0}, {200, 1, 200});
        for (int i = 0; i < 400; ++i) {
            Vector3 at{Random::Range(-25.0f, 25.0f), Random::Range(0.0f, 6.0f), Random::Range(-25.0f, 25.0f)};
            Vector3 size{Random::Range(0.2f, 9.0f), Random::Range(0.2f, 5.0f), Random::Range(0.2f, 9.0f)};
            box("Static", at, size);
        }
        for (int i = 0; i < 120; ++i) {
            Vector3 at{Random::Range(-25.0f, 25.0f), Random::Range(8.0f, 14.0f), Random::Range(-25.0f, 25.0f)};
            if (i % 3 == 0) body(sphere("Ball", at, Random::Range(0.2f, 1.5f)), 5);
            else body(box("Crate", at, {Random::Range(0.3f, 2.0f), 0.6f, Random::Range(0.3f, 2.0f)}), 20);
        }
        steps(40);   // some land, some still fall: both trees are in use
    }

    // Down rays (as under wheels), tilted ones, and level ones with zero direction components.
    static std::vector<Segment> segments() {
        std::vector<Segment> s;
        for (int i = 0; i < 70; ++i) {
            btVector3 from(Random::Range(-28.0f, 28.0f), Random::Range(0.5f, 12.0f), Random::Range(-28.0f, 28.0f));
            btVector3 d;
            switch (i % 4) {
            case 0: d = btVector3(0, -1, 0); break;
            case 1: d = btVector3(Random::Range(-0.4f, 0.4f), -1, Random::Range(-0.4f, 0.4f)); break;
            case 2: d = btVector3(1, 0, 0); break;
            default: d = btVector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
            }
            s.push_back({from, from + d.normalized() * Random::Range(2.0f, 30.0f)});
        }
        return s;
    }
};

TEST_F(RayBundleTest, EveryRayMeetsTheLeavesOfItsOwnWalkInTheSameOrder) {
    crowd();
    btDbvtBroadphase& bp = *PhysicsWorld::get().state().broadphase;
    ASSERT_NE(bp.m_sets[0].m_root, nullptr);
    ASSERT_NE(bp.m_sets[1].m_root, nullptr);
    const std::vector<Segment> all = segments();
    // A car's four wheels, a bike's two, one ray alone, and more rays than one walk carries.
    for (size_t group : {size_t(4), size_t(2), size_t(1), all.size()}) {
        SCOPED_TRACE(group);
        RayBundle rays;
        size_t met = 0;
        for (size_t first = 0; first < all.size(); first += group) {
            rays.clear();
            const size_t end = std::min(all.size(), first + group);
            for (size_t i = first; i < end; ++i) EXPECT_EQ(rays.add(all[i].from, all[i].to), i - first);
            rays.cast(bp);
            for (size_t i = first; i < end; ++i) {
                const auto expected = alone(bp, all[i].from, all[i].to);
                EXPECT_EQ(rays.candidates(i - first), expected) << "ray " << i;
                met += expected.size();
            }
        }
        EXPECT_GT(met, all.size() * 2);   // the fixture is crowded enough to tell orders apart
    }
}

// Cars of four down rays drift over the crowd while bodies land and fall asleep (joining the tree of things at
// rest, which then reshapes itself step by step), wake again, and are destroyed: the leaves kept near each car
// give, every step, exactly the candidates of a full walk, in its order.
TEST_F(RayBundleTest, LeavesKeptNearTheRaysGiveTheFullWalksCandidates) {
    crowd();
    WatchedBroadphase& bp = *PhysicsWorld::get().state().broadphase;
    struct Car {
        btVector3 at, drift;
        FixedLeaves near;
    };
    std::vector<Car> cars;
    for (int i = 0; i < 10; ++i) {
        const btVector3 at(Random::Range(-22.0f, 22.0f), Random::Range(0.5f, 7.0f), Random::Range(-22.0f, 22.0f));
        const btVector3 drift(Random::Range(-0.3f, 0.3f), Random::Range(-0.02f, 0.02f), Random::Range(-0.3f, 0.3f));
        cars.push_back({at, drift, {}});
    }
    std::vector<Rigidbody*> bodies = World::get().find_all<Rigidbody>();
    // One car stands still beside the crowd while a crate lands under it and is put to sleep there.
    cars[0] = {btVector3(32, 1, 32), btVector3(0, 0, 0), {}};
    Rigidbody* crate = body(box("Crate", {32, 4, 32}, {3, 0.6f, 4}), 20);
    // Another stands where crates keep dropping onto a pile under its rays: several moving leaves on one ray.
    cars[1] = {btVector3(-32, 1, -32), btVector3(0, 0, 0), {}};
    // A long plank, wider than the stretch of moving leaves a look scans, tumbles through the crowd.
    body(box("Plank", {0, 9, 0}, {30, 0.3f, 0.8f}), 40)->set_angularVelocity({0, 1, 0.3f});
    const btVector3 corners[4] = {{0.8f, 0, 1.4f}, {-0.8f, 0, 1.4f}, {0.8f, 0, -1.4f}, {-0.8f, 0, -1.4f}};
    MovingLeaves moving;
    size_t kept = 0, met = 0, casts = 0, moving_twice = 0;
    auto moves = [](const btCollisionObject* o) {
        return static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->stage != btDbvtBroadphase::STAGECOUNT;
    };
    const int fixed_at_start = bp.m_sets[1].m_leaves;
    int fixed_most = fixed_at_start, crate_fixed = 0;
    for (int step = 0; step < 200; ++step) {
        if (step % 25 == 5 && !bodies.empty()) {
            Destroy(bodies.back()->gameObject());
            bodies.pop_back();
        }
        if (step == 60) crate->Sleep();   // landed by now
        if (step % 3 == 0 && step < 150)
            body(box("Dropped", {Random::Range(-33.2f, -30.8f), 2.5f, Random::Range(-33.6f, -30.4f)}, {0.7f, 0.4f, 0.7f}), 5);
        if (step % 40 == 20)
            for (size_t i = 0; i < bodies.size(); i += 7) bodies[i]->set_velocity({0, 4, 0});
        steps(1);
        fixed_most = std::max(fixed_most, bp.m_sets[1].m_leaves);
        const auto* handle = static_cast<const btDbvtProxy*>(PhysicsAccess::proxy(*crate)->rb->getBroadphaseHandle());
        crate_fixed += handle->stage == btDbvtBroadphase::STAGECOUNT;
        for (Car& car : cars) {
            car.at += car.drift;
            RayBundle near, full;
            for (const btVector3& c : corners) {
                const btVector3 from = car.at + c;
                near.add(from, from - btVector3(0, 1.5f, 0));
                full.add(from, from - btVector3(0, 1.5f, 0));
            }
            // The moving leaves near the rays, as a look over every one of them finds them.
            moving.update(bp);
            const btVector3 lo = car.at - btVector3(1, 1.5f, 1.5f), hi = car.at + btVector3(1, 0, 1.5f);
            bool near_moving = false;
            for (int s = 0; s < btDbvtBroadphase::STAGECOUNT; ++s)
                for (const btDbvtProxy* p = bp.m_stageRoots[s]; p; p = p->links[1])
                    near_moving = near_moving || Intersect(p->leaf->volume, btDbvtVolume::FromMM(lo, hi));
            EXPECT_EQ(moving.within(lo, hi, nullptr), near_moving) << "step " << step;
            const FixedLeaves before = car.near;
            near.cast(bp, car.near, moving, 0.5f);
            full.cast(bp);
            ++casts;
            kept += before.version == car.near.version && before.lo == car.near.lo && before.hi == car.near.hi;
            for (size_t r = 0; r < 4; ++r) {
                EXPECT_EQ(near.candidates(r), full.candidates(r)) << "step " << step << " ray " << r;
                met += full.candidates(r).size();
                moving_twice += std::count_if(full.candidates(r).begin(), full.candidates(r).end(), moves) >= 2;
            }
        }
    }
    EXPECT_GT(crate_fixed, 20);   // the crate lay among the fixed leaves for a good while
    EXPECT_GT(fixed_most, fixed_at_start);   // bodies came to rest among the fixed leaves
    EXPECT_GT(kept, casts / 3);              // and most casts still used the leaves they had
    EXPECT_GT(met, casts * 4);               // the rays meet several leaves each: orders can be told apart
    EXPECT_GT(moving_twice, 20u);            // moving ones among them too
}

// In a quiet world nothing else moves the fixed set: a resting crate under still rays, then destroyed, must leave
// the kept leaves at once (its proxy's memory is gone).
TEST_F(RayBundleTest, ADestroyedRestingProxyLeavesTheKeptLeaves) {
    ground();
    Rigidbody* crate = body(box("Crate", {0, 0.3f, 0}, {3, 0.6f, 4}), 20);
    crate->Sleep();
    steps(5);
    WatchedBroadphase& bp = *PhysicsWorld::get().state().broadphase;
    const auto* handle = static_cast<const btDbvtProxy*>(PhysicsAccess::proxy(*crate)->rb->getBroadphaseHandle());
    ASSERT_EQ(handle->stage, btDbvtBroadphase::STAGECOUNT);
    FixedLeaves near;
    auto cast = [&] { return cast_down(bp, near, {0.5f, 1, 0.5f}); };
    EXPECT_EQ(cast(), 2u);   // the crate and the ground
    EXPECT_EQ(cast(), 2u);
    Destroy(crate->gameObject());
    steps(1);
    EXPECT_EQ(cast(), 1u);
}

// A trigger kept awake at rest settles among the fixed leaves like any resting thing, and still hears a body that
// comes in.
TEST_F(RayBundleTest, ATriggerAtRestSettlesAmongTheFixedLeaves) {
    ground();
    BoxCollider* zone = box("Zone", {0, 1, 0}, {3, 2, 3});
    zone->isTrigger = true;
    ContactLog* heard = zone->gameObject()->AddComponent<ContactLog>();
    steps(5);
    const auto* handle = static_cast<const btDbvtProxy*>(PhysicsAccess::proxy(*zone)->solo->getBroadphaseHandle());
    EXPECT_EQ(handle->stage, btDbvtBroadphase::STAGECOUNT);
    EXPECT_EQ(PhysicsWorld::get().state().broadphase->m_sets[0].m_leaves, 0);
    ContactLog::lines().clear();
    Rigidbody* ball = body(sphere("Ball", {0, 6, 0}, 0.3f));
    for (int i = 0; i < 100 && ContactLog::lines().empty(); ++i) steps(1);
    EXPECT_EQ(ContactLog::lines(), std::vector<std::string>{"Zone.TriggerEnter(Ball)"});
    EXPECT_NE(heard, nullptr);
    EXPECT_NE(ball, nullptr);
}

// The kept leaves are gathered again only for a change in the fixed set that meets their box: crates coming to rest
// and destroyed far away leave them be, one coming to rest under the rays is met at once.
TEST_F(RayBundleTest, OnlyAChangeNearTheKeptLeavesGathersThemAgain) {
    ground();
    WatchedBroadphase& bp = *PhysicsWorld::get().state().broadphase;
    auto rest = [](const char* name, Vector3 at) {
        Rigidbody* crate = body(box(name, at, {2, 0.6f, 2}), 20);
        steps(3);
        crate->Sleep();
        steps(5);   // settled into the fixed set
        return crate;
    };
    Rigidbody* far = rest("Far", {30, 0.3f, 30});
    FixedLeaves near;
    auto cast = [&] { return cast_down(bp, near, {0.5f, 1.5f, 0.5f}); };
    EXPECT_EQ(cast(), 1u);   // the ground
    const uint64_t gathered = near.version;
    Destroy(far->gameObject());
    rest("Other", {-30, 0.3f, -30});
    EXPECT_LT(gathered, bp.fixedVersion());
    EXPECT_EQ(cast(), 1u);
    EXPECT_EQ(near.version, gathered);
    rest("Under", {0, 0.3f, 0});
    EXPECT_EQ(cast(), 2u);
    EXPECT_GT(near.version, gathered);
}

TEST_F(RayBundleTest, AnEmptyWorldGivesNoCandidates) {
    RayBundle rays;
    rays.add({0, 1, 0}, {0, -1, 0});
    rays.cast(*PhysicsWorld::get().state().broadphase);
    EXPECT_TRUE(rays.candidates(0).empty());
}

} // namespace physics_test
