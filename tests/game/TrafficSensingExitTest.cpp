// The choice of the next lane at a lane end: clear distances along the exits, dead ends, queues, the
// lane-crossing test of two-lane one-way roads; on small hand-built junctions and on the city's road graph.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/TrafficBuild.h"
#include "content/world/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace {

// Lane points on the node line, so a lane's entry is its first node.
WaypointsContainer* way(const std::string& name, Vector3 from, Vector3 to) {
    GameObject* o = GameObject::Create(name);
    for (int k = 0; k < 3; ++k) {
        GameObject* n = GameObject::Create("Node " + std::to_string(k), o->transform());
        // Dividing by 2.0f keeps the fraction, so the nodes fall at the start, the middle and the
        // end: for Main at z = 0, 25 and 50.
        n->transform()->set_position(from + (to - from) * (k / 2.0f));
    }
    auto* w = o->AddComponent<WaypointsContainer>();
    w->rightHand = 0;
    w->widthToUse = 0;
    // Comes last, once the nodes are in place and the lane width is set to 0, because the lane
    // points are worked out from these.
    w->GetWaypoints();
    return w;
}

// A traffic car whose 4 m box begins `d` metres down the first segment of lane `side` of `w`.
TrafficCar* parked_in(const WaypointsContainer& w, int side, float d, float speed) {
    const Vector3 entry = w.Node(side, 0, 0);
    const Vector3 dir = (w.Node(side, 1, 0) - entry).normalized();
    GameObject* o = GameObject::Create("Queued");
    // The box is 4 m long and centred on the object, so 2 m more puts its near face at d: for d =
    // 12 the middle is at 14 and the face at 12.
    o->transform()->set_position(entry + dir * (d + 2));
    o->transform()->set_rotation(Quaternion::LookRotation(dir));
    o->AddComponent<BoxCollider>()->size = {2, 1.5f, 4};
    // Lifted by half its height, so the box stands on the road instead of reaching below it.
    o->GetComponent<BoxCollider>()->center = {0, 0.75f, 0};
    auto* c = o->AddComponent<TrafficCar>();
    c->speed = speed;
    return c;
}

// A car at the end of side 1 of "Main" (running +z to z = 50), whose lane end leads to the given exits.
struct TrafficSensingLaneEnd : ::testing::Test {
    WaypointsContainer* main = nullptr;
    TrafficCar* self = nullptr;

    void SetUp() override {
        World::reset();
        main = way("Main", {0, 0, 0}, {0, 0, 50});
        GameObject* o = GameObject::Create("Self");
        o->transform()->set_position({0, 0, 50});
        self = o->AddComponent<TrafficCar>();
        // These two fields are what exitWays and exitSides go by; the tests set them by hand in
        // place of driving the car here.
        self->atualWayScript = main;
        self->sideAtual = 1;
    }
    void TearDown() override { World::reset(); }

    void add_exit(WaypointsContainer* w, int side = 1) {
        // The exits are listed at both ends of Main, so the result does not hang on which end the
        // lane of side 1 counts as its own.
        for (int end : {0, 1}) {
            main->nextWay(end).emplace_back(w);
            // The two lists run in parallel: entry t of one is the way and entry t of the other
            // its lane, so both must grow together.
            main->nextWaySide(end).push_back(side);
        }
    }
};

// Blocked marks the way itself as a dead end, Slow and Fast put a traffic car in it, and Wall is a
// collider that belongs to no traffic car.
enum Kind { Clear, Blocked, Slow, Fast, Wall };
struct ExitSetup {
    Kind kind;
    float d = 0;
};

// Three exits leaving the junction at z = 55: right, left and straight on.
constexpr Vector3 kEntries[] = {{10, 0, 60}, {-10, 0, 60}, {0, 0, 65}};
// Paired by index with the entries: exit k runs 40 m from kEntries[k] along kHeadings[k].
constexpr Vector3 kHeadings[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}};

TEST_F(TrafficSensingLaneEnd, ClearDistanceCountsOnlySlowTrafficCarsAndCapsAtTheAskedLength) {
    // A slow car within the asked length gives its own distance, a fast one gives the asked length
    // less 1, and a car beyond it has no effect. So a fast car at 12 m gives 29 for 30 asked, 19
    // for 20, and the full 10 for 10.
    const struct { Kind kind; float d, mts, clear; } cases[] = {
        {Clear, 0, 30, 30}, {Slow, 12, 30, 12},  {Fast, 12, 30, 29}, {Slow, 12, 10, 10},
        {Fast, 12, 20, 19}, {Fast, 12, 10, 10},  {Wall, 5, 30, 30},   {Slow, 29.5f, 30, 29.5f},
    };
    for (const auto& c : cases) {
        // Builds a new world for each case and points main and self at the new objects, so exits
        // and cars of the previous case are gone.
        SetUp();
        WaypointsContainer* exit = way("Exit", kEntries[0], kEntries[0] + kHeadings[0] * 40);
        add_exit(exit);
        // Speeds of 7.9 and 8 lie on either side of the limit between a car that blocks the exit
        // and one that is moving off.
        if (c.kind == Slow) parked_in(*exit, 1, c.d, 7.9f);
        if (c.kind == Fast) parked_in(*exit, 1, c.d, 8);
        if (c.kind == Wall) {
            GameObject* wall = GameObject::Create("Wall");
            // Half of the wall's 1 m thickness is added, so its near face lies at the given
            // distance, as with the cars.
            wall->transform()->set_position(kEntries[0] + kHeadings[0] * (c.d + 0.5f));
            wall->AddComponent<BoxCollider>()->size = {1, 3, 6};
        }
        EXPECT_NEAR(self->VerifyTraffic(0, c.mts), c.clear, 1e-3f) << "case " << (&c - cases);
    }
}

TEST_F(TrafficSensingLaneEnd, ExitChoiceAvoidsDeadEndsAndQueues) {
    constexpr int kRandom = -1;  // the random pick stands
    // Open exits beat blocked ones, and among the open ones the longest clear distance wins: 30
    // for a clear exit, 29 behind a fast car, and the gap itself behind a slow one. The random
    // pick stands when both exits are clear or both are blocked.
    const struct { std::vector<ExitSetup> exits; int choice; } cases[] = {
        {{{Blocked}, {Slow, 12}}, 1},
        {{{Clear}, {Clear}}, kRandom},
        {{{Slow, 5}, {Fast, 3}}, 1},   // a moving car counts as 29
        {{{Fast, 3}, {Clear}}, 1},     // but a clear exit beats it
        {{{Slow, 12}, {Slow, 20}}, 1},
        {{{Fast, 3}, {Fast, 10}}, 0},  // equal: the first
        {{{Blocked}, {Blocked}}, kRandom},
        {{{Blocked}, {Slow, 12}, {Clear}}, 2},
        {{{Slow, 20}, {Slow, 12}, {Fast, 3}}, 2},
        {{{Slow, 12}, {Blocked}, {Slow, 4}}, 0},
        {{{Blocked}}, 0},
        {{{Slow, 2}}, 0},
    };
    for (const auto& c : cases) {
        std::set<int> picks;
        // Twelve seeds make the random draw fall on different exits, so a fixed expected choice is
        // shown not to depend on the draw.
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SetUp();
            for (size_t k = 0; k < c.exits.size(); ++k) {
                WaypointsContainer* exit = way("Exit " + std::to_string(k), kEntries[k], kEntries[k] + kHeadings[k] * 40);
                add_exit(exit);
                const ExitSetup& e = c.exits[k];
                exit->bloked = e.kind == Blocked;
                if (e.kind == Slow || e.kind == Fast) parked_in(*exit, 1, e.d, e.kind == Slow ? 0 : 30);
            }
            Random::InitState(seed);
            const int r = Random::Range(0, int(c.exits.size()));
            // Seeding again with the same value makes TestWay draw the number just stored in r.
            // This holds as long as its first draw is over the same range of exits.
            Random::InitState(seed);
            const int got = self->TestWay();
            EXPECT_EQ(got, c.choice == kRandom ? r : c.choice) << "case " << (&c - cases) << " seed " << seed;
            picks.insert(got);
        }
        if (c.choice == kRandom) {
            // Shows that the draw really varied; otherwise a choice that never changes could pass
            // as random.
            EXPECT_EQ(picks.size(), c.exits.size()) << "case " << (&c - cases);
        }
    }
}

TEST_F(TrafficSensingLaneEnd, ExitsOfAwayThatIsGoneCountAsDeadEnds) {
    WaypointsContainer* gone = way("Gone", kEntries[0], kEntries[0] + kHeadings[0] * 40);
    WaypointsContainer* open = way("Open", kEntries[1], kEntries[1] + kHeadings[1] * 40);
    add_exit(gone);
    add_exit(open);
    Destroy(gone->gameObject());
    // Carries out the pending destruction without advancing time. The exit stays in the list, so
    // index 0 now refers to a way that no longer exists.
    World::get().frame(0);
    EXPECT_TRUE(self->CheckStoped(0));
    EXPECT_FALSE(self->CheckStoped(1));
    EXPECT_EQ(self->GetNodeNextWay(0, 0), Vector3::zero());
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Random::InitState(seed);
        // Exit 1 is the only open one, so it is chosen whichever index was drawn.
        EXPECT_EQ(self->TestWay(), 1);
    }
    self->atualWayScript = {};  // off the road: no exits, nothing to choose
    EXPECT_TRUE(self->exitWays().empty());
    EXPECT_EQ(self->TestWay(), -1);
}

TEST_F(TrafficSensingLaneEnd, LaneCrossingTurnsOnlyOnTwoLaneOneWayRoads) {
    // Bearings run clockwise from straight ahead. On side 0 an exit between 20 and 90 degrees
    // crosses the other lane, and on side 1 one between 270 and 340; the cases step 1 degree to
    // either side of each limit.
    const struct { bool oneway, doubleLine; int side; float bearing; bool crosses; } cases[] = {
        {true, true, 0, 45, true},   {true, true, 0, 21, true},   {true, true, 0, 89, true},
        {true, true, 0, 19, false},  {true, true, 0, 91, false},  {true, true, 0, 315, false},
        {true, true, 1, 315, true},  {true, true, 1, 271, true},  {true, true, 1, 339, true},
        {true, true, 1, 269, false}, {true, true, 1, 341, false}, {true, true, 1, 45, false},
        {true, false, 1, 315, false}, {false, false, 0, 45, false}, {false, true, 1, 315, false},
    };
    for (const auto& c : cases) {
        SetUp();
        // Set after SetUp, which has just replaced main and self.
        main->oneway = c.oneway;
        main->doubleLine = c.doubleLine;
        self->sideAtual = c.side;
        const float a = c.bearing * Mathf::Deg2Rad;
        // The car faces +z, so a bearing becomes (sin, cos) in x and z: 45 degrees gives a point
        // about 7.07 m to the right and 7.07 m ahead.
        const Vector3 entry = Vector3{std::sin(a), 0, std::cos(a)} * 10 + self->transform()->position();
        // The exit goes on in the same direction, so its later nodes have the same bearing from
        // the car as its entry.
        add_exit(way("Exit", entry, entry + Vector3{std::sin(a), 0, std::cos(a)} * 40));
        EXPECT_EQ(self->VerifyNodeSteerCarefully2(0), c.crosses) << "case " << (&c - cases);
    }
}

// The crossing test decides only the random pick; the scan that follows takes the first clear exit, crossing or
// not. So a crossing exit listed first is still taken whenever drawn, one listed after a clear exit never.
TEST_F(TrafficSensingLaneEnd, ALaneCrossingRandomPickGivesWayToTheFirstClearExit) {
    for (bool crossingFirst : {true, false}) {
        std::set<int> picks;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SetUp();
            main->oneway = true;
            main->doubleLine = true;
            WaypointsContainer* crossing = way("Crossing", {-7, 0, 57}, {-40, 0, 57});  // bearing 315: across the lane
            WaypointsContainer* straight = way("Straight", {0, 0, 65}, {0, 0, 100});
            add_exit(crossingFirst ? crossing : straight);
            add_exit(crossingFirst ? straight : crossing);
            // Makes sure the exit really counts as crossing, since the expectations below rest on
            // it.
            ASSERT_TRUE(self->VerifyNodeSteerCarefully2(crossingFirst ? 0 : 1));
            Random::InitState(seed);
            const int r = Random::Range(0, 2);
            Random::InitState(seed);
            const int got = self->TestWay();
            // With the crossing first, drawing 0 falls to the scan, which finds exit 0 clear and
            // returns it, and drawing 1 stands. With the crossing second, drawing 0 stands and
            // drawing 1 falls to the scan, which again returns 0.
            EXPECT_EQ(got, crossingFirst ? r : 0) << "seed " << seed;
            picks.insert(got);
        }
        EXPECT_EQ(picks.size(), crossingFirst ? 2u : 1u);
    }
}

struct TrafficSensingCity : ::testing::TestWithParam<int> {
    std::vector<WaypointsContainer*> ways;
    TrafficCar* self = nullptr;

    void SetUp() override {
        World::reset();
        // The test parameter goes straight into the network builder, so the whole city is built
        // anew for each value.
        content::build_traffic_network(world::layout().roads(), GetParam());
        ways = World::get().find_all<WaypointsContainer>();
        self = GameObject::Create("Self")->AddComponent<TrafficCar>();
    }
    void TearDown() override { World::reset(); }

    // Puts the car at the end of lane `side` of `w`, facing along its last segment.
    void stand_at_end(WaypointsContainer* w, int side) {
        const int last = int(w->waypoints.size()) - 1;
        self->transform()->set_position(w->Node(side, last, 0));
        // Segment i runs from node i to node i + 1, so the last node has no segment of its own and
        // the one before it gives the direction. The way needs at least two nodes.
        self->transform()->set_rotation(w->NodeRotation(side, last - 1));
        self->atualWayScript = w;
        self->sideAtual = side;
    }
};

TEST_P(TrafficSensingCity, EveryLaneEndChoosesAnExitThatLeadsOnWhenThereIsOne) {
    int lanes = 0;
    for (WaypointsContainer* w : ways) {
        for (int side : {0, 1}) {
            // A single-line way is driven on side 1 only, so side 0 has no lane end to check.
            if (w->singleLine() && side == 0) continue;
            stand_at_end(w, side);
            const auto& exits = self->exitWays();
            const auto& sides = self->exitSides();
            if (exits.empty()) continue;
            ++lanes;
            bool anyOpen = false;
            for (size_t t = 0; t < exits.size(); ++t) {
                // Node 1 is the second point of the exit, taken on the lane that the parallel list
                // of sides names for it.
                EXPECT_EQ(self->GetNodeNextWay(int(t), 1), exits[t]->Node(sides[t], 1, 0));
                EXPECT_EQ(self->CheckStoped(int(t)), exits[t]->bloked);
                EXPECT_EQ(self->VerifyTraffic(int(t), 30), 30) << "an empty city has nothing in the way";
                anyOpen |= !exits[t]->bloked;
            }
            for (uint32_t seed = 1; seed <= 3; ++seed) {
                Random::InitState(seed);
                const int k = self->TestWay();
                // These stop the test before k is used as an index; TestWay can return -1 when
                // there is nothing to choose.
                ASSERT_GE(k, 0);
                ASSERT_LT(k, int(exits.size()));
                // Where all exits are blocked a dead end is an accepted choice.
                if (anyOpen) {
                    EXPECT_FALSE(exits[size_t(k)]->bloked) << w->gameObject()->name << " side " << side;
                }
            }
        }
    }
    // Guards against a pass with nothing tested, for instance if the network came out without
    // exits.
    EXPECT_GT(lanes, 20);
}

TEST_P(TrafficSensingCity, ACarQueuedInEveryOtherExitSendsTheCarToTheFreeOne) {
    int junctions = 0;
    for (WaypointsContainer* w : ways) {
        // Limits the running time. The count is checked once per way, so the two sides of the last
        // one may carry it slightly past 40.
        if (junctions >= 40) break;
        for (int side : {0, 1}) {
            stand_at_end(w, side);
            const auto& exits = self->exitWays();
            const auto& sides = self->exitSides();
            std::vector<int> open;
            for (size_t t = 0; t < exits.size(); ++t)
                if (!exits[t]->bloked) open.push_back(int(t));
            // At least one exit has to be filled and one left free, so fewer than two open ones
            // give nothing to compare.
            if (open.size() < 2) continue;
            ++junctions;
            std::vector<GameObject*> queued;
            // Stops one short of the end, which leaves the last open exit empty. It has 30 m clear
            // against 6 m in the others.
            for (size_t i = 0; i + 1 < open.size(); ++i)
                queued.push_back(parked_in(*exits[size_t(open[i])], sides[size_t(open[i])], 6, 0)->gameObject());
            for (uint32_t seed = 1; seed <= 3; ++seed) {
                Random::InitState(seed);
                EXPECT_EQ(self->TestWay(), open.back()) << w->gameObject()->name << " side " << side;
            }
            // Switched off so that they do not stand in exits shared with later lane ends; this
            // loop runs no frame in which destroyed objects could be removed.
            for (GameObject* q : queued) q->SetActive(false);
        }
    }
    EXPECT_GT(junctions, 10);
}

// Every city test runs once with 0 and once with 1.
INSTANTIATE_TEST_SUITE_P(BothHands, TrafficSensingCity, ::testing::Values(0, 1));

} // namespace
