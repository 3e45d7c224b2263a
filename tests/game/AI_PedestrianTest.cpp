// Pedestrian behaviour on a street of the navigation mesh: walking by root motion, the leash to the player,
// fleeing, most-wanted reactions, the waypoint loop, the taxi rider's states and the wander box of the mesh.
#include <string>
#include <vector>

#include "NpcTestScene.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

struct AI_PedestrianTest : NpcTestScene {
    static AI_Pedestrian* ped(AI_Health* h) { return h->pedestrian.get(); }
    // Moves the player along x alone, on the same line the waypoints use, so distances in these
    // tests can be read as differences in x.
    void player_at(float x) { player->transform()->set_position({x, 0.15f, 1.5f}); }
};

TEST_F(AI_PedestrianTest, APedestrianWalksTheSidewalkByItsClipAtWalkingSpeed) {
    make(100);
    AI_Health* h = npc(5);
    EXPECT_FALSE(h->agent->updatePosition) << "the walk moves the body, not the agent";
    Vector3 last = h->transform()->position();
    // Adds up the way frame by frame instead of measuring from the start, so turning round does
    // not shorten it.
    float walked = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        frames(1);
        Vector3 p = h->transform()->position();
        walked += Vector3::Distance(last, p);
        last = p;
        NavMeshHit hit;
        // The body is moved by its clip, so nothing but this check would notice it drifting off
        // the mesh. It may be up to 0.3 from the nearest point, and the test stops at the first
        // frame that is not.
        ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 0.3f, NavMesh::AllAreas)) << "on the mesh at frame " << i;
    }
    EXPECT_GT(walked, 6) << "it walks";
    // Six seconds at 1.5 a second make 9, with half a unit to spare, so the way must lie between 6
    // and 9.5.
    EXPECT_LT(walked, 6 * 1.5f + 0.5f) << "no faster than its walk";
    EXPECT_GT(h->Anim->GetFloat("speed"), 0.5f);
}

TEST_F(AI_PedestrianTest, TheLeashRunsBackWalksBackLetsGoOrRecycles) {
    make(100);
    struct Case {
        float x;
        bool following;   // already walking back toward the player
        bool active;
        float speed;
        bool followingAfter;
    };
    // Reading x as the distance to the player: at 75 the NPC runs back at 5, at 30 it is let go,
    // and at 81 it is recycled. At 50 the answer depends on its state: one already walking back
    // goes on doing so, another is left alone. Between the two limits the flag therefore has to
    // survive from frame to frame.
    const Case cases[] = {
        {75, false, true, 5, true},    {50, true, true, 1.5f, true}, {50, false, true, 1.5f, false},
        {30, true, true, 1.5f, false}, {81, false, false, 1.5f, false},
    };
    // One row ends in recycling, so a single count set before the loop comes down to 0. Another
    // recycled row would need a count of its own.
    ai->currentNPC = 1;
    for (const Case& c : cases) {
        AI_Health* h = npc(c.x);
        ped(h)->movingTowardsPlayer = c.following;
        frames(1);
        EXPECT_EQ(h->gameObject()->activeSelf(), c.active) << c.x;
        EXPECT_EQ(ped(h)->movingTowardsPlayer, c.followingAfter) << c.x;
        if (c.active) {
            EXPECT_FLOAT_EQ(h->agent->speed, c.speed) << c.x;
            if (c.followingAfter) {
                EXPECT_LT(Vector3::Distance(h->agent->destination(), player->transform()->position()), 0.5f);
            }
        } else {
            // Recycling puts the NPC at the end of the queue and gives it back the mask it walks
            // with.
            EXPECT_EQ(ai->temp_NPC_List.back().get(), h->transform());
            EXPECT_EQ(ai->currentNPC, 0);
            EXPECT_EQ(h->agent->areaMask, ai->road_Sidewalk_AreaMask);
        }
    }
}

TEST_F(AI_PedestrianTest, OnlyAMissionEnemyThatIsNoPedestrianEscapesTheLeash) {
    make(100);
    struct Case {
        bool pedestrian, missionEnemy, leashed;
    };
    // All four combinations are tried, and being a mission enemy does not help an NPC that is also
    // a pedestrian. The distance of 90 lies beyond the 81 that is already enough for recycling.
    const Case cases[] = {{true, true, true}, {false, true, false}, {false, false, true}, {true, false, true}};
    for (const Case& c : cases) {
        AI_Health* h = npc(90, 0, [&](AI_Health* n) {
            ped(n)->isPedestrian = c.pedestrian;
            n->missionEnemy = c.missionEnemy;
        });
        frames(1);
        EXPECT_EQ(!h->gameObject()->activeSelf(), c.leashed) << c.pedestrian << c.missionEnemy;
    }
}

TEST_F(AI_PedestrianTest, AFlightRunsUntilThePlayerIsTenAwayThenWalksOrLimps) {
    make(100);
    for (bool injured : {false, true}) {
        // The previous round left the player elsewhere, so it is brought back within ten of the
        // new NPC.
        player_at(0);
        AI_Health* h = npc(4);
        h->injured = injured;
        h->Trigger_NPC();
        frames(2);
        EXPECT_TRUE(ped(h)->isFleeing);
        EXPECT_FLOAT_EQ(h->agent->speed, injured ? 1 : 5);
        EXPECT_EQ(h->agent->areaMask, NavMesh::AllAreas);
        frames(10);
        EXPECT_TRUE(ped(h)->isFleeing) << "still within 10";
        // Moving the player 12 away passes the limit of 10 at once, instead of waiting for the NPC
        // to run that far. One frame then ends the flight: a healthy NPC drops from 5 to 1.5, an
        // injured one stays at 1.
        player_at(h->transform()->position().x - 12);
        frames(1);
        EXPECT_FALSE(ped(h)->isFleeing);
        EXPECT_FLOAT_EQ(h->agent->speed, injured ? 1 : 1.5f);
        EXPECT_EQ(h->Anim->GetBool("injured"), injured);
    }
}

TEST_F(AI_PedestrianTest, AFleeWhileHurtingIsDroppedUntilTheHurtEnds) {
    make(100);
    AI_Health* h = npc(4);
    // Set by hand in place of a real blow. The request is refused while the flag is on; after a
    // real blow the reaction comes when the hurt animation ends.
    h->Anim->SetBool("isHurting", true);
    ped(h)->SetFleeMode();
    EXPECT_FALSE(ped(h)->isFleeing);
    EXPECT_FLOAT_EQ(h->Anim->GetFloat("action_id"), -1) << "action mode is left all the same";
}

TEST_F(AI_PedestrianTest, InMostWantedModeEveryoneWithinTenReacts) {
    make(100);
    AI_Health* near = npc(8);
    AI_Health* far = npc(-20);
    // The flag alone sets off the reaction, with no hit given: 8 is within ten of the player, 20
    // on the other side is not.
    ai->isMostWanted = true;
    frames(3);
    EXPECT_TRUE(ped(near)->isFleeing);
    EXPECT_FALSE(ped(far)->isFleeing);
}

TEST_F(AI_PedestrianTest, AWaypointLoopIsWalkedInOrderFromTheNextOne) {
    make(100);
    std::vector<Transform*> points;
    for (float x : {0.f, 4.f, 8.f}) {
        GameObject* w = GameObject::Create("Waypoint");
        w->transform()->set_position({x, 0.15f, 1.5f});
        points.push_back(w->transform());
    }
    World::get().begin_build();
    GameObject* go = Instantiate(content::npc_template("NPC", Color::white(), 0), {0, 0.15f, 1.5f}, Quaternion::identity());
    AI_Pedestrian* p = go->GetComponent<AI_Pedestrian>();
    // The route is filled in before end_build, so the pedestrian has it when its first frame runs.
    p->followWaypoint = true;
    for (Transform* t : points) p->wayPoints.emplace_back(t);
    World::get().end_build();
    std::vector<int> visited;
    // An index is recorded when it changes. The NPC starts on point 0, so its first target is 1.
    // The sixth entry comes after legs of 4, 4, 8, 4 and 4, which is 24 units or 16 seconds at 1.5
    // a second; the limit of 40 seconds leaves room for turning and stops a stuck walk.
    for (int i = 0; i < 60 * 40 && visited.size() < 6; ++i) {
        if (visited.empty() || visited.back() != p->waypoint_Index) visited.push_back(p->waypoint_Index);
        frames(1);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1, 2, 0}));
}

TEST_F(AI_PedestrianTest, ATaxiRiderWaitsRidesAndWalksOnAsNoPedestrian) {
    make(100);
    // At 90 an ordinary NPC would be recycled at once, so being still active after five frames
    // shows that waiting suspends the leash.
    AI_Health* h = npc(90, 0, [](AI_Health* n) { ped(n)->WaitForTaxi(); });
    AI_Pedestrian* p = ped(h);
    Animator* anim = h->Anim.get();
    frames(5);
    EXPECT_TRUE(h->gameObject()->activeSelf()) << "a waiting rider is not leashed";
    EXPECT_TRUE(p->actionMode);
    EXPECT_FALSE(p->isPedestrian);
    EXPECT_TRUE(h->isCurrentRider);
    EXPECT_EQ(std::string(anim->currentStateName(0)), "actions");
    EXPECT_FLOAT_EQ(anim->GetFloat("action_id"), 0);
    EXPECT_TRUE(h->agent->isStopped());

    p->Standing_to_RidingTaxi();
    frames(2);
    EXPECT_FLOAT_EQ(anim->GetFloat("action_id"), 6);
    // While it rides, nothing may push or steer the body: capsule, agent and health are off and
    // the rigidbody is kinematic. The return to walking has to switch the first three on again.
    EXPECT_FALSE(h->capsule->enabled);
    EXPECT_FALSE(h->agent->enabled);
    EXPECT_FALSE(h->enabled);
    EXPECT_FALSE(h->isCurrentRider);
    EXPECT_TRUE(h->gameObject()->GetComponent<Rigidbody>()->isKinematic);

    // The player is put 30 from the NPC, so that the leash does not take it as soon as it walks.
    // At -100 the gap becomes 190 and it is recycled.
    player_at(60);
    p->RidingTaxi_to_Petrolling();
    EXPECT_FALSE(p->actionMode);
    EXPECT_TRUE(h->capsule->enabled);
    EXPECT_TRUE(h->agent->enabled);
    EXPECT_TRUE(h->enabled);
    EXPECT_EQ(std::string(anim->currentStateName(0)), "AI_Locomotion 0");
    player_at(-100);
    frames(2);
    EXPECT_FALSE(h->gameObject()->activeSelf()) << "leashed once it walks again";
    EXPECT_FALSE(p->isPedestrian) << "and never a pedestrian again";
}

TEST_F(AI_PedestrianTest, TheWanderBoxIsTakenAgainWhenTheMeshChanges) {
    make(30);
    AI_Health* h = npc(2);
    frames(2);
    ASSERT_GE(ped(h)->boundsSize, 0);
    EXPECT_NEAR(ped(h)->maxBoundsPoint.x, 30, 1);
    World::get().begin_build();
    auto far = std::make_shared<NavGeometry>();
    // The new surface lies apart from the first, so the largest x of the box has to jump from
    // about 30 to about 230.
    quad(*far, 200, 230, 0, 3, 0.15f, world::kSideWalkNavArea);
    GameObject::Create("Far")->AddComponent<NavMeshSurface>()->set_geometry(far);
    World::get().end_build();
    // Without a path the pedestrian has to draw a new wander point now, instead of first finishing
    // its walk within the old box.
    h->agent->ResetPath();
    frames(2);
    EXPECT_NEAR(ped(h)->maxBoundsPoint.x, 230, 1) << "a city half streamed in";
}

TEST_F(AI_PedestrianTest, AFailedWanderSampleSetsNoDestination) {
    // Only road: no sidewalk point to draw.
    World::get().begin_build();
    // make() is not called here, so the areas, the player and the AIManager are set up by hand
    // around a mesh without sidewalk.
    world::register_nav_areas();
    auto road = std::make_shared<NavGeometry>();
    quad(*road, -30, 30, 0, 10, 0, world::kRoadNavArea);
    GameObject::Create("Road")->AddComponent<NavMeshSurface>()->set_geometry(road);
    player = GameObject::Create("Player");
    ai = GameObject::Create("AIManager")->AddComponent<AIManager>();
    ai->player = player->transform();
    ai->intro_On = false;
    World::get().end_build();
    frames(2);
    GameObject* go = Instantiate(content::npc_template("NPC", Color::white(), 0), {3, 0, 5}, Quaternion::identity());
    NavMeshAgent* agent = go->GetComponent<NavMeshAgent>();
    // A whole second of draws that find nothing must leave neither a path nor a step away from the
    // start.
    frames(60);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Vector3::Distance(go->transform()->position(), {3, 0, 5}), 0.3f) << "it stands and draws again";
}

} // namespace
