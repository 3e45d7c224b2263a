// Agents on the crowd: placement, paths, stopping distance, stop and resume, partial paths, moving along the
// mesh, and the mesh going away under them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/nav/NavTestWorld.h"

using namespace engine;
using namespace navtest;

namespace {

// Each test starts in an emptied world with two meshes that do not join, so the island is a place
// no street walker can reach. The street's object is kept because a test switches it off and on.
struct NavMeshAgentTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        name_areas();
        street_obj = add_surface("Street", street());
        add_surface("Island", island());
    }
    void TearDown() override { World::reset(); }

    // The object is placed before the component is added, since the agent looks for its mesh point
    // when it is enabled. Positions given here therefore decide whether it starts on the mesh.
    NavMeshAgent* spawn(Vector3 at, float stopping = 0) {
        GameObject* o = GameObject::Create("Walker");
        o->transform()->set_position(at);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->stoppingDistance = stopping;
        return a;
    }
    // Frames until the agent has no path left (or the limit).
    static int walk(NavMeshAgent* a, int limit = 2000) {
        int n = 0;
        // A path just asked for is pending before it exists, so testing hasPath alone would end
        // the walk at once. A return value equal to the limit means the agent did not finish.
        while (n < limit && (a->pathPending() || a->hasPath())) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Height is left out, so the curb and the road do not count towards the distance.
    static float flat_distance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    GameObject* street_obj = nullptr;
};

TEST_F(NavMeshAgentTest, AnAgentIsPutOnTheNearestMeshPointWhenEnabled) {
    NavMeshAgent* a = spawn({-10, 1.2f, 1.5f});
    EXPECT_TRUE(a->isOnNavMesh());
    // It was spawned at height 1.2 and is brought down to the sidewalk.
    EXPECT_NEAR(a->transform()->position().y, kCurb, 0.02f);
    EXPECT_NEAR(a->nextPosition().x, -10, 1e-3f);

    // Only lines logged from here on are searched, so earlier messages cannot satisfy the checks.
    size_t from = Log::lines().size();
    // This point is far from both meshes, so the agent stays unplaced, and later requests are
    // refused with a message.
    NavMeshAgent* lost = spawn({200, 0, 200});
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_TRUE(Log::contains("not close enough to the NavMesh", from));
    EXPECT_FALSE(lost->SetDestination({0, 0, 8}));
    EXPECT_TRUE(Log::contains("SetDestination can only be called", from));
}

TEST_F(NavMeshAgentTest, WalksToItsDestinationAndStopsWithinTheStoppingDistance) {
    struct Case { float stopping; };
    // Each stopping distance gets a new agent on the same straight route of 40 units, from x -20
    // to 20.
    for (Case c : {Case{0}, Case{1.5f}, Case{4}}) {
        NavMeshAgent* a = spawn({-20, kCurb, 1.5f}, c.stopping);
        Vector3 target{20, kCurb, 1.5f};
        ASSERT_TRUE(a->SetDestination(target));
        EXPECT_TRUE(a->pathPending());   // planned by the crowd's next step
        frames(1);
        EXPECT_FALSE(a->pathPending());
        EXPECT_TRUE(a->hasPath());
        EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
        EXPECT_NEAR(a->remainingDistance(), 40, 0.5f);
        frames(60);
        EXPECT_GT(a->velocity().magnitude(), 3.0f);
        EXPECT_GT(a->transform()->forward().x, 0.95f);   // turned toward where it steers
        // The path ends when the agent is close enough, while it is still rolling, which is why
        // extra frames for braking follow.
        int n = walk(a);
        ASSERT_LT(n, 2000);
        EXPECT_LT(a->desiredVelocity().magnitude(), 0.1f) << "arrived: nothing more to steer for";
        frames(120);   // braking
        float d = flat_distance(a->transform()->position(), target);
        // The upper bound is 0.15 for a stopping distance of 0, where the agent need not hit the
        // point exactly, then 1.55 and 4.05.
        EXPECT_LE(d, std::max(c.stopping, 0.1f) + 0.05f) << c.stopping;
        // The agent comes to rest not far inside the stopping distance (it brakes from walking speed).
        EXPECT_GE(d, c.stopping - 1.0f) << c.stopping;
        EXPECT_LT(a->velocity().magnitude(), 0.05f);
        // The finished agent goes away first, as it would stand near the target the next one walks
        // to.
        Destroy(a->gameObject());
        frames(1);
    }
}

TEST_F(NavMeshAgentTest, StoppingKeepsTheDestinationAndResumingWalksOn) {
    NavMeshAgent* a = spawn({-20, kCurb, 1.5f});
    Vector3 target{20, kCurb, 14.5f};   // across the road
    ASSERT_TRUE(a->SetDestination(target));
    frames(60);
    a->set_isStopped(true);
    // Stopping brakes the agent and takes some frames, so its resting place is recorded only
    // afterwards.
    frames(90);
    EXPECT_LT(a->velocity().magnitude(), 0.05f);
    Vector3 held = a->transform()->position();
    frames(60);
    EXPECT_LT(flat_distance(a->transform()->position(), held), 0.01f);
    // Stopped is not the same as having no path: route and destination remain, and no new plan is
    // pending.
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_NEAR(a->destination().z, 14.5f, 0.01f);

    // No new SetDestination is made here, so the walk relies on the path that was kept.
    a->set_isStopped(false);
    walk(a);
    EXPECT_LT(flat_distance(a->transform()->position(), target), 0.2f);
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationGivesAPartialPathToTheNearestPoint) {
    NavMeshAgent* a = spawn({20, kCurb, 14.5f});
    // The request is accepted even though no route exists; that shows only in the path status,
    // after planning.
    ASSERT_TRUE(a->SetDestination({55, kCurb, 55}));   // the island
    frames(2);
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    walk(a);
    frames(60);
    // The street's corner nearest to the island.
    Vector3 p = a->transform()->position();
    // The corner is the point of the street closest to the island, which lies further out along
    // both x and z.
    EXPECT_NEAR(p.x, 29.5f, 0.4f);
    EXPECT_NEAR(p.z, 15.25f, 0.4f);
}

TEST_F(NavMeshAgentTest, TheAreaMaskKeepsASidewalkWalkerOffTheRoad) {
    NavMeshAgent* a = spawn({-20, kCurb, 1.5f});
    // The mask has one bit for each area, so this leaves the sidewalk as the only ground allowed.
    a->areaMask = 1 << kSideWalk;
    ASSERT_TRUE(a->SetDestination({-20, kCurb, 14.5f}));
    frames(2);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    walk(a);
    // The sidewalk ends at z 3, and the agent waits at that edge with a partial path.
    EXPECT_LT(a->transform()->position().z, 3.01f);

    a->areaMask = NavMesh::AllAreas;   // widened: the road may be crossed now
    // The destination is asked for again after the mask is widened, and this time the far side at
    // z 14.5 is reached.
    ASSERT_TRUE(a->SetDestination({-20, kCurb, 14.5f}));
    walk(a);
    EXPECT_NEAR(a->transform()->position().z, 14.5f, 0.2f);
}

// The same point is asked for twice, with something else changed in between. An answer remembered
// by position alone would be stale, both after a change of mask and after a change of mesh.
TEST_F(NavMeshAgentTest, TheSameDestinationAskedAgainFollowsTheMaskAndTheMesh) {
    NavMeshAgent* a = spawn({-20, kCurb, 1.5f});
    const Vector3 onRoad{-20, 0, 6};
    a->areaMask = 1 << kSideWalk;
    ASSERT_TRUE(a->SetDestination(onRoad));
    frames(2);
    // The destination read back is the point found on allowed ground, not the one asked for: z 3
    // in place of 6.
    EXPECT_NEAR(a->destination().z, 3, 0.3f) << "the sidewalk's edge nearest the road point";
    a->areaMask = NavMesh::AllAreas;
    ASSERT_TRUE(a->SetDestination(onRoad));
    frames(2);
    EXPECT_NEAR(a->destination().z, 6, 0.3f);

    const Vector3 beyond{-20, kCurb, 20};   // north of the street, where nothing is walkable yet
    ASSERT_TRUE(a->SetDestination(beyond));
    frames(2);
    // The street ends at about z 16, so the request for 20 is pulled back to it.
    EXPECT_LT(a->destination().z, 16.01f);
    auto yard = std::make_shared<NavGeometry>();
    // The new ground spans x -30 to 30 and z 16 to 25, joining the street's north edge and
    // covering the point at z 20.
    quad(*yard, -30, 30, 16, 25, kCurb, kSideWalk);
    add_surface("Yard", yard);
    // One frame lets the new surface into the mesh before the point is asked for again.
    frames(1);
    ASSERT_TRUE(a->SetDestination(beyond));
    frames(2);
    EXPECT_NEAR(a->destination().z, 20, 0.3f);
}

TEST_F(NavMeshAgentTest, SettingTheNextPositionMovesAlongTheMeshAndNeverOffIt) {
    NavMeshAgent* a = spawn({5, kCurb, 1.5f});
    a->set_nextPosition({6, 0.5f, 1.5f});
    EXPECT_NEAR(a->nextPosition().x, 6, 1e-3f);
    // The height asked for, 0.5, is replaced by that of the mesh.
    EXPECT_NEAR(a->nextPosition().y, kCurb, 0.02f);
    // The object follows at once, with no frame run in between.
    EXPECT_NEAR(a->transform()->position().x, 6, 1e-3f);
    // The move slides along the mesh and ends at its border near z 0.75, so the agent stays on it
    // although the point asked for is outside.
    a->set_nextPosition({6, kCurb, -3});   // past the outer edge
    EXPECT_NEAR(a->nextPosition().z, 0.75f, 0.15f);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, MovingTheObjectMovesTheAgentAndKeepsItsDestination) {
    NavMeshAgent* a = spawn({-20, kCurb, 1.5f});
    ASSERT_TRUE(a->SetDestination({20, kCurb, 1.5f}));
    frames(10);
    // The object is moved directly, not through the agent. The next frame has to take the new
    // place over, not drag the object back to the old one.
    a->transform()->set_position({10, kCurb, 14.5f});
    frames(1);
    EXPECT_NEAR(a->nextPosition().x, 10, 0.2f);
    // The destination was set before the jump and has to be planned again from the new place.
    walk(a);
    EXPECT_LT(flat_distance(a->transform()->position(), {20, kCurb, 1.5f}), 0.2f);
}

// Calls on a disabled agent must neither move it nor log anything. Plain settings made meanwhile
// are kept and apply once it is enabled.
TEST_F(NavMeshAgentTest, ADisabledAgentTakesSettersHarmlessly) {
    NavMeshAgent* a = spawn({-20, kCurb, 1.5f});
    a->enabled = false;
    size_t from = Log::lines().size();
    EXPECT_FALSE(a->SetDestination({20, kCurb, 1.5f}));
    a->set_isStopped(true);
    a->set_nextPosition({0, kCurb, 1.5f});
    a->ResetPath();
    a->areaMask = 1 << kSideWalk;
    // Warp and SetDestination report the refusal through their result alone, without a message.
    EXPECT_FALSE(a->Warp({0, kCurb, 1.5f}));
    frames(5);
    EXPECT_FALSE(Log::contains("NavMeshAgent", from));
    EXPECT_EQ(a->velocity().magnitude(), 0.0f);
    // The position set while disabled, x 0, had no effect.
    EXPECT_NEAR(a->transform()->position().x, -20, 1e-4f);

    a->enabled = true;
    EXPECT_TRUE(a->isOnNavMesh());
    // The stop asked for while disabled is still in force, so the path set next is accepted but
    // not walked until it is lifted.
    EXPECT_TRUE(a->isStopped());
    ASSERT_TRUE(a->SetDestination({20, kCurb, 1.5f}));
    frames(60);
    EXPECT_NEAR(a->transform()->position().x, -20, 0.01f) << "still stopped";
    a->set_isStopped(false);
    walk(a);
    EXPECT_NEAR(a->transform()->position().x, 20, 0.2f);
}

TEST_F(NavMeshAgentTest, AgentsOnRemovedTilesLeaveTheMeshAndComeBackWithIt) {
    NavMeshAgent* a = spawn({-20, kCurb, 1.5f});
    // The islander is the control: it stands on tiles that are not removed and has to stay placed.
    NavMeshAgent* islander = spawn({55, kCurb, 55});
    ASSERT_TRUE(a->SetDestination({20, kCurb, 1.5f}));
    frames(30);
    size_t from = Log::lines().size();
    street_obj->SetActive(false);
    // The loss is noticed on the next frame, which also drops the path and the speed.
    frames(1);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_TRUE(Log::contains("lost the mesh", from));
    EXPECT_EQ(a->velocity().magnitude(), 0.0f);
    EXPECT_FALSE(a->hasPath());
    Vector3 held = a->transform()->position();
    frames(30);
    // Off the mesh the agent stays where it was and does not fall or drift.
    EXPECT_EQ(a->transform()->position(), held);
    EXPECT_TRUE(islander->isOnNavMesh()) << "tiles elsewhere stay";
    EXPECT_FALSE(a->SetDestination({20, kCurb, 1.5f}));

    street_obj->SetActive(true);
    frames(1);
    // The agent finds the mesh again by itself, without being enabled anew, but its old path is
    // gone and a new destination has to be given.
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({20, kCurb, 1.5f}));
    walk(a);
    EXPECT_NEAR(a->transform()->position().x, 20, 0.2f);
}

TEST_F(NavMeshAgentTest, ACrowdOfAgentsPassesEachOther) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        bool east = i % 2 == 0;
        // The integer division puts agents in pairs: 0 and 1 at z 1.2, 2 and 3 at 1.5, 4 and 5 at
        // 1.8. The two of a pair start at opposite ends and meet head on.
        NavMeshAgent* a = spawn({east ? -15.0f : 15.0f, kCurb, 1.2f + 0.3f * float(i / 2)});
        // Six agents run through the five values 0 to 4, and the last one starts again at 0.
        a->obstacleAvoidanceType = ObstacleAvoidanceType(i % 5);
        ASSERT_TRUE(a->SetDestination({east ? 15.0f : -15.0f, kCurb, 1.5f}));
        agents.push_back(a);
    }
    frames(900);
    for (NavMeshAgent* a : agents) {
        float goal = a->destination().x;
        // The three agents of one direction share a single target and cannot all stand on it,
        // hence the wide tolerance.
        EXPECT_NEAR(a->transform()->position().x, goal, 1.5f);
    }
}

} // namespace
