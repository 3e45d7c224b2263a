// Rays asked together answer exactly as each asked on its own: the same collider, distance, point and normal.
#include <cstring>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/RaySet.h"

namespace physics_test {

namespace {

// The arguments of one query, kept together so that the same values go to Physics::Raycast and to
// the set.
struct Cast {
    Vector3 origin, dir;
    float length;
    int mask;
    QueryTriggerInteraction q;
};

// Stricter than ==, with no tolerance: 0.0 and -0.0 count as different, and a NaN equals another
// with the same bits.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_same(const RaycastHit& a, const RaycastHit& b) {
    EXPECT_EQ(a.collider, b.collider);
    EXPECT_TRUE(same_bits(a.distance, b.distance)) << a.distance << " vs " << b.distance;
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(same_bits(a.point[k], b.point[k]));
        EXPECT_TRUE(same_bits(a.normal[k], b.normal[k]));
    }
}

} // namespace

struct RaySetTest : PhysicsTest {
    // Static boxes and spheres on several layers, some triggers, bodies falling among them.
    static void street() {
        // A fixed seed, so that every run builds the same street and, after it, the same rays.
        Random::InitState(11);
        ground();
        for (int i = 0; i < 150; ++i) {
            Vector3 at{Random::Range(-18.0f, 18.0f), Random::Range(0.0f, 4.0f), Random::Range(-18.0f, 18.0f)};
            Collider* c = i % 5 == 0 ? static_cast<Collider*>(sphere("Post", at, Random::Range(0.2f, 1.2f)))
                                     : box("Wall", at, {Random::Range(0.2f, 6.0f), Random::Range(0.2f, 3.0f),
                                                        Random::Range(0.2f, 6.0f)});
            // Layers 0 to 2 are the ones the masks in fans() choose between.
            c->gameObject()->layer = i % 3;
            c->isTrigger = i % 7 == 0;
        }
        for (int i = 0; i < 30; ++i)
            body(box("Crate", {Random::Range(-18.0f, 18.0f), Random::Range(5.0f, 9.0f), Random::Range(-18.0f, 18.0f)}),
                 10);
        steps(30);
    }
    // Fans of sensor rays from a few points, with the odd ray that has no length or no direction.
    static std::vector<Cast> fans() {
        // All layers, layer 0 alone, and layers 1 and 2 together.
        const int masks[] = {~0, 1 << 0, (1 << 1) | (1 << 2)};
        const QueryTriggerInteraction qs[] = {QueryTriggerInteraction::UseGlobal, QueryTriggerInteraction::Ignore,
                                              QueryTriggerInteraction::Collide};
        std::vector<Cast> out;
        for (int i = 0; i < 60; ++i) {
            Vector3 at{Random::Range(-20.0f, 20.0f), Random::Range(0.3f, 3.0f), Random::Range(-20.0f, 20.0f)};
            Vector3 d{Random::Range(-1.0f, 1.0f), Random::Range(-0.3f, 0.1f), Random::Range(-1.0f, 1.0f)};
            if (i % 9 == 0) d = {};
            float length = i % 11 == 0 ? 0 : Random::Range(1.0f, 25.0f);
            // Comes after the zero length and wins over it: ray 0 ends up with an infinite range,
            // and with no direction either.
            if (i % 13 == 0) length = Physics::kInfinity;
            // The policy changes once for every three masks, so any nine rays in a row go through
            // all nine pairs; ray 4, for example, takes the second mask and the second policy.
            out.push_back({at, d, length, masks[i % 3], qs[(i / 3) % 3]});
        }
        return out;
    }
};

TEST_F(RaySetTest, EachRayAnswersAsItsOwnRaycast) {
    street();
    const std::vector<Cast> all = fans();
    int hits = 0;
    for (size_t group : {size_t(1), size_t(3), size_t(7), all.size()}) {
        SCOPED_TRACE(group);
        RaySet set;
        for (size_t first = 0; first < all.size(); first += group) {
            set.clear();
            // The last group may be shorter: 60 rays in sevens leave a group of four.
            const size_t end = std::min(all.size(), first + group);
            for (size_t i = first; i < end; ++i)
                EXPECT_EQ(set.add(all[i].origin, all[i].dir, all[i].length, all[i].mask, all[i].q), i - first);
            // Asked out of order, some twice: answers do not depend on it.
            for (size_t k = end; k-- > first;) {
                const Cast& c = all[k];
                RaycastHit alone, together;
                // The single ray gives the expected answer, and the set must agree on misses as
                // well as hits.
                const bool a = Physics::Raycast(c.origin, c.dir, alone, c.length, c.mask, c.q);
                ASSERT_EQ(set.Raycast(k - first, together), a) << "ray " << k;
                if (a) {
                    expect_same(together, alone);
                    ++hits;
                }
            }
            // Ray 0 of the group was the last one asked above, so this asks it a second time.
            RaycastHit again;
            if (set.Raycast(0, again)) ++hits;
        }
    }
    EXPECT_GT(hits, int(all.size()));   // most rays meet something
}

TEST_F(RaySetTest, AColliderAddedBetweenAsksIsMetAsRaycastMeetsIt) {
    ground();
    box("Wall", {0, 1, 5}, {4, 2, 0.5f});
    steps(1);
    RaySet set;
    // Two identical rays, so that one can be asked before the new box exists and the other after
    // it.
    set.add({0, 1, 0}, {0, 0, 1}, 20);
    set.add({0, 1, 0}, {0, 0, 1}, 20);
    RaycastHit hit, alone;
    ASSERT_TRUE(set.Raycast(0, hit));
    // The wall is half a unit deep, so its face is at 5 - 0.25 = 4.75.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
    // Added after the set has already answered once and with no step in between, so ray 1 must not
    // rest only on what was there at the first ask. The new face is at 1.75, ahead of the wall.
    BoxCollider* nearer = box("Nearer", {0, 1, 2}, {4, 2, 0.5f});
    ASSERT_TRUE(set.Raycast(1, hit));
    EXPECT_EQ(hit.collider, nearer);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, alone, 20));
    expect_same(hit, alone);
    // A ray added after the first ask is walked too; one never added hits nothing.
    set.add({0, 1, 0}, {0, 0, -1}, 20);
    set.add({0, 1, 9}, {0, 0, -1}, 20);
    EXPECT_FALSE(set.Raycast(2, hit));
    ASSERT_TRUE(set.Raycast(3, hit));
    // This ray comes back from z = 9 to the wall's far face at 5.25, a distance of 3.75.
    EXPECT_NEAR(hit.distance, 3.75f, 1e-4f);
    // Only indices 0 to 3 were added; an index past them must answer false.
    EXPECT_FALSE(set.Raycast(7, hit));
}

} // namespace physics_test
