// The road graph's ways on small hand-made roads: lane geometry, the graph build's linking rules, and the
// lane-entry reservations cars take turns with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficSystem.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace {

// Node positions in index order. The list may be empty, which gives a way object with no children.
struct WayShape {
    std::vector<Vector3> nodes;
    bool oneway = false;
    bool doubleLine = false;
};

// The object is moved to the first node before the nodes are made, so moving it does not shift
// them. The nodes become children in index order. `waypoints` is not filled here: the graph build
// collects the children, so a way can be read properly only after build().
WaypointsContainer* make_way(const std::string& name, const WayShape& shape) {
    GameObject* o = GameObject::Create(name);
    if (!shape.nodes.empty()) o->transform()->set_position(shape.nodes.front());
    auto* w = o->AddComponent<WaypointsContainer>();
    w->oneway = shape.oneway;
    w->doubleLine = shape.doubleLine;
    for (size_t k = 0; k < shape.nodes.size(); ++k)
        GameObject::Create(name + " node " + std::to_string(k), o->transform())->transform()->set_position(shape.nodes[k]);
    return w;
}

// A straight road along +x from x0, nodes 20 m apart.
WayShape along_x(float x0, int nodes = 3, float z = 0, bool oneway = false, bool doubleLine = false) {
    WayShape s;
    // With the default of three nodes a road is 40 m long: x0 = 0 gives 0, 20, 40 and x0 = 56
    // gives 56, 76, 96, which leaves a gap of 16 m between the two.
    for (int k = 0; k < nodes; ++k) s.nodes.push_back({x0 + 20.0f * float(k), 0, z});
    s.oneway = oneway;
    s.doubleLine = doubleLine;
    return s;
}

// One way out of a lane end: the way to enter and the side to enter it on. Two are equal when they
// name the same way object, not just similar ones.
struct Exit {
    const WaypointsContainer* way;
    int side;
    bool operator==(const Exit&) const = default;
};

// nextWay and nextWaySide are parallel lists: entry i of one belongs to entry i of the other. The
// order is kept, so comparisons with the result also check the order of the exits.
std::vector<Exit> exits(const WaypointsContainer& w, int side) {
    std::vector<Exit> out;
    for (size_t i = 0; i < w.nextWay(side).size(); ++i) out.push_back({w.nextWay(side)[i].get(), w.nextWaySide(side)[i]});
    return out;
}

void expect_near(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The usual order is fresh scene, make_way for each road, build(), then reading the links.
// Creation order matters, because the graph's table follows it. fresh() resets the world, so way
// pointers from an earlier row must not be used after it.
struct WaysTest : ::testing::Test {
    TrafficSystem* traffic = nullptr;

    void SetUp() override { fresh(); }
    void TearDown() override { World::reset(); }

    // An empty scene with only the traffic manager, for each case of a table.
    void fresh() {
        World::reset();
        traffic = GameObject::Create("Traffic System")->AddComponent<TrafficSystem>();
    }

    // The graph of every way in the scene, for a traffic hand.
    void build(int hand) { traffic->DeffineDirection(hand); }
};

// ---- lane geometry ----

TEST_F(WaysTest, LanePointsFollowTheLaneConventionsForEachKindOfWay) {
    // `idx` counts along the driving direction, so on side 0 of a two-way road index 0 is the last
    // node, x = 40. Side 1 lies at the node plus right times widthToUse, side 0 at minus that.
    // Driving on the left makes widthToUse negative: right is -z, so side 1 comes out at z = +2.6.
    struct Case {
        const char* what;
        bool oneway, doubleLine;
        int hand, side, idx;
        // Metres by which the entry point is moved back against the driving direction: 0 - 3 = -3
        // on side 1, 40 + 3 = 43 on side 0. It acts at index 0 alone, and a single-line one-way
        // way ignores it.
        float steer;
        Vector3 expected;
    };
    // Nodes at x = 0, 20, 40 on z = 0; they face +x, so right is -z.
    const Case cases[] = {
        {"two-way, left-hand: side 1 entry", false, false, 1, 1, 0, 0, {0, 0, 2.6f}},
        {"two-way, left-hand: side 1 end", false, false, 1, 1, 2, 0, {40, 0, 2.6f}},
        {"two-way, left-hand: side 0 entry", false, false, 1, 0, 0, 0, {40, 0, -2.6f}},
        {"two-way, left-hand: any side but 0 is side 1", false, false, 1, 7, 0, 0, {0, 0, 2.6f}},
        {"two-way, right-hand: side 1 entry", false, false, 0, 1, 0, 0, {0, 0, -2.6f}},
        {"two-way, right-hand: side 0 middle", false, false, 0, 0, 1, 0, {20, 0, 2.6f}},
        {"careful entry pulls back into the junction, side 1", false, false, 1, 1, 0, 3, {-3, 0, 2.6f}},
        {"careful entry pulls back into the junction, side 0", false, false, 1, 0, 0, 3, {43, 0, -2.6f}},
        {"no pull-back past the entry", false, false, 1, 1, 1, 3, {20, 0, 2.6f}},
        {"single-line one-way, left-hand: centre line from the last node", true, false, 1, 1, 0, 3, {40, 0, 0}},
        {"single-line one-way, right-hand: centre line from node 0", true, false, 0, 0, 0, 0, {0, 0, 0}},
        {"double-line one-way, left-hand: side 1", true, true, 1, 1, 0, 0, {40, 0, 2.6f}},
        {"double-line one-way, left-hand: side 0", true, true, 1, 0, 0, 0, {40, 0, -2.6f}},
        {"double-line one-way, right-hand: side 1", true, true, 0, 1, 2, 0, {40, 0, -2.6f}},
    };
    for (const Case& c : cases) {
        fresh();
        WaypointsContainer* w = make_way("W", along_x(0, 3, 0, c.oneway, c.doubleLine));
        w->widthToUse = 0;  // stale before the set-up; the build must set it
        build(c.hand);
        expect_near(w->Node(c.side, c.idx, c.steer), c.expected, c.what);
    }
}

// The build makes width non-negative and gives widthToUse the sign of the hand: 3 on the right, -3
// on the left, 0 for a single-line one-way way, whose cars keep to the centre.
TEST_F(WaysTest, SetUpWidthAndNodeFacingFollowTheHand) {
    WaypointsContainer* two = make_way("Two", along_x(0));
    // At z = 50 it is beyond the 30 m linking limit, so the two roads stay unconnected.
    WaypointsContainer* one = make_way("One", along_x(0, 3, 50, true));
    two->width = -3.0f;  // made non-negative by the build
    build(1);
    EXPECT_FLOAT_EQ(two->width, 3.0f);
    EXPECT_FLOAT_EQ(two->widthToUse, -3.0f);
    EXPECT_FLOAT_EQ(one->widthToUse, 0.0f);
    build(0);
    EXPECT_FLOAT_EQ(two->widthToUse, 3.0f);
    // Hand 2 is stored as it is and gives the same sign as 1: for the width, what counts is
    // whether the hand is 0.
    two->InvertNodesDirection(2);
    EXPECT_EQ(two->rightHand, 2);
    EXPECT_FLOAT_EQ(two->widthToUse, -3.0f);
    // Every node looks toward increasing index, the last one along the line from the one before it.
    for (const Ref<Transform>& n : two->waypoints) expect_near(n->forward(), {1, 0, 0}, n->gameObject()->name);
    // This is the last index, not the number of nodes: three nodes give 2.
    EXPECT_EQ(two->GetTotalNodes(), 2);
}

// AvanceNode gives a point the stated distance past a node in the driving direction, shifted to
// the lane. Side 0 starts at x = 40 and drives toward -x, so 10 m on is x = 30. On a two-way road
// doubleLine flips the shift of side 0, from -2.6 to 2.6.
TEST_F(WaysTest, AdvancePointsAndRotationsLookAlongTheLane) {
    struct Case {
        const char* what;
        bool oneway, doubleLine;
        int hand, side;
        Vector3 advance;  // AvanceNode(side, 0, 10)
        Vector3 heading;  // NodeRotation(side, 0) * forward
    };
    const Case cases[] = {
        {"two-way side 1", false, false, 1, 1, {10, 0, 2.6f}, {1, 0, 0}},
        {"two-way side 0", false, false, 1, 0, {30, 0, -2.6f}, {-1, 0, 0}},
        {"two-way with doubleLine, side 0: offset flips", false, true, 1, 0, {30, 0, 2.6f}, {-1, 0, 0}},
        {"one-way right-hand", true, true, 0, 1, {10, 0, -2.6f}, {1, 0, 0}},
        // On a double-line one-way way driven on the left the point lands on the lane beside Node's.
        {"one-way left-hand, side 1", true, true, 1, 1, {30, 0, -2.6f}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        fresh();
        WaypointsContainer* w = make_way("W", along_x(0, 3, 0, c.oneway, c.doubleLine));
        build(c.hand);
        expect_near(w->AvanceNode(c.side, 0, 10), c.advance, c.what);
        // The rotation is applied to the forward vector instead of being compared directly,
        // because a quaternion and its negative stand for the same turn.
        expect_near(w->NodeRotation(c.side, 0) * Vector3::forward(), c.heading, c.what);
    }
}

// The angle has no sign, so left and right both give 90. It is measured in three dimensions: the
// target (1, 5, 6) is 5 up and 5 ahead of the origin object, hence 45. A target at the same point
// gives 0 and not an undefined value.
TEST_F(WaysTest, GetAngulo180IsTheUnsignedAngleFromTheForwardAxis) {
    Transform* o = GameObject::Create("Origin")->transform();
    o->set_position({1, 0, 1});
    struct Case {
        Vector3 target;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0, 6}, 0}, {{6, 0, 1}, 90}, {{-4, 0, 1}, 90}, {{1, 0, -4}, 180}, {{-4, 0, 6}, 45}, {{1, 5, 6}, 45},
        {{1, 0, 1}, 0},  // the target at the origin itself
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WaypointsContainer::GetAngulo180(*o, c.target), c.degrees, 1e-3f) << c.target.x << "," << c.target.z;
    // Turned by 90 degrees about y the object faces +x, so the point that was at 90 is now
    // straight ahead.
    o->set_eulerAngles({0, 90, 0});
    EXPECT_NEAR(WaypointsContainer::GetAngulo180(*o, {6, 0, 1}), 0, 1e-3f);
}

// ---- graph build ----

TEST_F(WaysTest, LaneEntriesNearALaneEndAreDirectContinuationsThenJunctionExitsUpToTheLimit) {
    // Both limits are strict. Below 3 m the next way is a direct continuation, and it is listed as
    // an exit as well; from 3 m up to just under 30 m it is an exit and no more; at exactly 30 m
    // there is no link.
    struct Case {
        float gap;  // from A's last node to B's first
        bool direct, exit;
    };
    const Case cases[] = {{2.9f, true, true}, {3.0f, false, true}, {29.9f, false, true}, {30.0f, false, false}};
    for (const Case& c : cases) {
        fresh();
        WaypointsContainer* a = make_way("A", along_x(0));
        WaypointsContainer* b = make_way("B", along_x(40 + c.gap));
        build(1);
        const std::string what = "gap " + std::to_string(c.gap);
        EXPECT_EQ(a->directConnectSide[1].get(), c.direct ? b : nullptr) << what;
        // The link holds for the opposite lanes too: B's side 0 runs back toward A and goes on
        // into A's side 0.
        EXPECT_EQ(b->directConnectSide[0].get(), c.direct ? a : nullptr) << what;
        const std::vector<Exit> aExits = c.exit ? std::vector<Exit>{Exit{b, 1}} : std::vector<Exit>{};
        const std::vector<Exit> bExits = c.exit ? std::vector<Exit>{Exit{a, 0}} : std::vector<Exit>{};
        EXPECT_EQ(exits(*a, 1), aExits) << what;
        EXPECT_EQ(exits(*b, 0), bExits) << what;
        // Each way's other lane end leads nowhere: a dead end.
        EXPECT_TRUE(a->bloked && b->bloked) << what;
    }
}

TEST_F(WaysTest, JunctionExitsAreTheEntriesAtTheNearEndInTableOrder) {
    // A ends at x = 40; a junction there with a road on, one to the north and one to the south. C and D run
    // away from the junction, E runs into it (so its side 0 lane leaves it).
    WaypointsContainer* a = make_way("A", along_x(0));
    WaypointsContainer* c = make_way("C", along_x(56));
    // The roads stop 8 m short of the junction's centre at (48, 0, 0). Driving on the left, A's
    // side 1 ends at (40, 2.6) and D's side 1 starts at (45.4, 8), about 7.6 m away: too far for a
    // direct continuation, near enough for an exit.
    WaypointsContainer* d = make_way("D", {{{48, 0, 8}, {48, 0, 28}, {48, 0, 48}}});
    WaypointsContainer* e = make_way("E", {{{48, 0, -48}, {48, 0, -28}, {48, 0, -8}}});
    build(1);
    // Exits come in the order in which the ways were made, not by distance or by angle.
    EXPECT_EQ(exits(*a, 1), (std::vector<Exit>{{c, 1}, {d, 1}, {e, 0}}));
    // No U-turn into A's own lane, and nothing from the far junction at x = 0.
    EXPECT_TRUE(exits(*a, 0).empty());
    EXPECT_EQ(exits(*c, 0), (std::vector<Exit>{{a, 0}, {d, 1}, {e, 0}}));
    // One dead lane end is enough: side 1 has three exits, but side 0 ends at x = 0 with nothing
    // in reach.
    EXPECT_TRUE(a->bloked);
    for (WaypointsContainer* w : {a, c, d, e}) {
        EXPECT_EQ(w->directConnectSide[0].get(), nullptr);
        EXPECT_EQ(w->directConnectSide[1].get(), nullptr);
    }
}

// B starts 1 m past A's end. Cross is also within 30 m of it and would be an exit on its own, but
// the direct continuation shuts it out.
TEST_F(WaysTest, ADirectContinuationIsALaneEndsOnlyExit) {
    WaypointsContainer* a = make_way("A", along_x(0));
    WaypointsContainer* b = make_way("B", along_x(41));
    make_way("Cross", {{{48, 0, 8}, {48, 0, 28}}});
    build(1);
    EXPECT_EQ(exits(*a, 1), (std::vector<Exit>{{b, 1}}));
    EXPECT_EQ(a->directConnectSide[1].get(), b);
}

// The lone node at x = 42 lies nearer to A's end than B does. A must still link to B, which shows
// that a way without a segment is passed over instead of ending the search.
TEST_F(WaysTest, WaysWithFewerThanTwoNodesTakeNoPartInTheGraph) {
    WaypointsContainer* a = make_way("A", along_x(0));
    WaypointsContainer* lone = make_way("Lone", {{{42, 0, 0}}});
    WaypointsContainer* empty = make_way("Empty", {});
    WaypointsContainer* b = make_way("B", along_x(56));
    build(1);
    const TrafficSystem::WpData& t = *traffic->wpData;
    // The table has two slots per way, side 0 at 2k and side 1 at 2k + 1 for the k-th way. Ways
    // that take no part keep their slots, marked inactive, so this arithmetic holds for the ones
    // after them.
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t.tsActive, (std::vector<bool>{true, true, false, false, false, false, true, true}));
    EXPECT_EQ(exits(*a, 1), (std::vector<Exit>{{b, 1}}));
    EXPECT_TRUE(exits(*lone, 0).empty() && exits(*lone, 1).empty());
    // Ways left out of the graph get no table, while the others share the manager's own.
    EXPECT_EQ(lone->wpData, nullptr);
    EXPECT_EQ(empty->wpData, nullptr);
    EXPECT_EQ(a->wpData, traffic->wpData);
    // The full set-up removes the way without nodes, and leaves the lone node's way in place.
    traffic->SetUp_TrafficSystem();
    EXPECT_TRUE(Log::contains("Traffic Set Up Completed"));
    EXPECT_TRUE(empty->gameObject()->destroying());
    EXPECT_FALSE(lone->gameObject()->destroying());
    // The removed way is already left out of the new table although its object is just marked for
    // destruction: three ways remain, with two slots each.
    EXPECT_EQ(traffic->wpData->size(), 6u);
}

// The single lane is filed under side 1 and the slot of side 0 stays inactive, whichever hand is
// driven.
TEST_F(WaysTest, ASingleLineOneWayWayOffersOneEntryAndOneLaneEnd) {
    for (int hand : {0, 1}) {
        fresh();
        WaypointsContainer* w = make_way("One", along_x(0, 3, 0, true));
        // Both neighbours are 16 m from W's ends: Before stops at x = -16 and After starts at x =
        // 56. Which one follows thus depends on the driving direction alone.
        WaypointsContainer* before = make_way("Before", along_x(-56));
        WaypointsContainer* after = make_way("After", along_x(56));
        build(hand);
        const TrafficSystem::WpData& t = *traffic->wpData;
        EXPECT_FALSE(t.tsActive[0]);
        EXPECT_TRUE(t.tsActive[1]);
        EXPECT_EQ(t.tsSide[1], 1);
        EXPECT_TRUE(t.tsOneway[1]);
        EXPECT_FALSE(t.tsOnewayDoubleLine[1]);
        EXPECT_TRUE(exits(*w, 0).empty()) << hand;
        // Driven toward increasing index on the right, decreasing on the left.
        WaypointsContainer* ahead = hand == 0 ? after : before;
        // On the right W is left at x = 40, into After from its first node, which is side 1. On
        // the left it is left at x = 0, into Before from its last node, which is side 0.
        EXPECT_EQ(exits(*w, 1), (std::vector<Exit>{{ahead, hand == 0 ? 1 : 0}})) << hand;
        // The unused side 0 has no exits, yet it does not count as a dead end.
        EXPECT_FALSE(w->bloked);
        EXPECT_FLOAT_EQ(w->widthToUse, 0.0f);
    }
}

// One entry in either list is enough to stop the links both ways. TestDoNotConnectTo reads just
// the list of the way it is called on, so the build has to ask both ways.
TEST_F(WaysTest, DoNotConnectToHoldsInBothDirections) {
    struct Case {
        bool aListsB, bListsA;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        fresh();
        WaypointsContainer* a = make_way("A", along_x(0));
        WaypointsContainer* b = make_way("B", along_x(41));  // a direct continuation but for the ban
        // Near but out of reach: from A's end at (40, 2.6) to D's entry at (56, 32.6) it is 34 m,
        // over the limit of 30. That is why the exits below can be expected to be empty.
        WaypointsContainer* d = make_way("D", along_x(56, 3, 30));
        if (c.aListsB) a->doNotConnectTo = {Ref<WaypointsContainer>(b)};
        if (c.bListsA) b->doNotConnectTo = {Ref<WaypointsContainer>(a)};
        build(1);
        EXPECT_TRUE(a->TestDoNotConnectTo(b) == c.aListsB && b->TestDoNotConnectTo(a) == c.bListsA);
        EXPECT_FALSE(a->TestDoNotConnectTo(d));
        // The ban removes the link altogether; the way is not kept as an ordinary junction exit
        // either.
        EXPECT_TRUE(exits(*a, 1).empty());
        EXPECT_TRUE(exits(*b, 0).empty());
    }
}

// A run of double-line one-way ways: a way fed straight by the one before still continues into the next on
// both lanes, whatever order the ways were built in.
TEST_F(WaysTest, ADoubleLineOneWayChainContinuesOnBothLanes) {
    for (bool reversed : {false, true}) {
        fresh();
        std::vector<WaypointsContainer*> chain(3);
        for (int i = 0; i < 3; ++i) {
            const int k = reversed ? 2 - i : i;
            // Each way is 40 m long and the starts are 41 m apart, which leaves gaps of 1 m. The
            // neighbouring lane is 5.2 m to the side, so its entry lies beyond the 3 m limit and
            // each lane continues into its own side. Reversed, W2 is made first and W0 last.
            chain[size_t(k)] = make_way("W" + std::to_string(k), along_x(41.0f * float(k), 3, 0, true, true));
        }
        build(0);
        for (int k = 0; k < 2; ++k)
            for (int side : {0, 1})
                EXPECT_EQ(exits(*chain[size_t(k)], side), (std::vector<Exit>{{chain[size_t(k) + 1], side}}))
                    << "way " << k << " side " << side << (reversed ? " reversed" : "");
        EXPECT_FALSE(chain[0]->bloked || chain[1]->bloked);
        // The last way has nothing ahead of it, so it is the dead end of the chain.
        EXPECT_TRUE(chain[2]->bloked);
    }
}

// The new node is a child at once but joins `waypoints` at the next rebuild. At 0.15 s the refresh
// is still held back by the one at time 0; at 0.25 s the 0.2 s have passed and the fourth node
// appears.
TEST_F(WaysTest, RefreshRebuildsAtMostOnceInAFifthOfASecond) {
    WaypointsContainer* a = make_way("A", along_x(0));
    TrafficSystem::Instance = traffic;
    Time::time = 0;
    a->RefreshAllWayPoints();
    EXPECT_EQ(a->waypoints.size(), 3u) << "the first refresh rebuilds even at time 0";
    GameObject::Create("extra node", a->transform())->transform()->set_position({60, 0, 0});
    Time::time = 0.15f;
    a->RefreshAllWayPoints();
    EXPECT_EQ(a->waypoints.size(), 3u);
    Time::time = 0.25f;
    a->RefreshAllWayPoints();
    EXPECT_EQ(a->waypoints.size(), 4u);
}

// The limit is strict: W's segment of exactly 20 m gets no point, the one of 21 m gets one per
// lane, at its middle, 10.5 m in. W has a neighbour within 30 m at both ends, 16 m before and 15 m
// after, so it is no dead end.
TEST_F(WaysTest, TheSetUpLaysSpawnPointsOnSegmentsLongerThan20mOfWaysThatLeadOn) {
    WaypointsContainer* before = make_way("Before", along_x(-56));
    WaypointsContainer* w = make_way("W", {{{0, 0, 0}, {20, 0, 0}, {41, 0, 0}}});
    WaypointsContainer* after = make_way("After", along_x(56));
    traffic->Initialize_TrafficSystem(1);
    ASSERT_FALSE(w->bloked);
    EXPECT_TRUE(before->bloked && after->bloked);
    struct Spawn {
        int side, node;
        float locateZ;
        bool operator==(const Spawn&) const = default;
    };
    std::vector<Spawn> got;
    for (const TrafficSystem::WpDataSpawn& p : traffic->wpDataSpawn) {
        EXPECT_EQ(p.wayScript.get(), w);
        // The stored position must agree with the stored side, node and distance, since AvanceNode
        // works out the same point from those three.
        expect_near(p.position, w->AvanceNode(p.side, p.node, p.locateZ), "spawn position");
        got.push_back({p.side, p.node, p.locateZ});
    }
    // Side 0 runs back from x = 41: its first segment is the 21 m one.
    EXPECT_EQ(got, (std::vector<Spawn>{{0, 0, 10.5f}, {1, 1, 10.5f}}));

    // A maximum of 0 vehicles is refused before anything changes.
    traffic->maxVehiclesWithPlayer = 0;
    // Emptied first, so that a list still empty after the call shows that no points were laid.
    traffic->wpDataSpawn.clear();
    const size_t from = Log::lines().size();
    traffic->Initialize_TrafficSystem(0);
    EXPECT_TRUE(Log::contains("You need to set the maximum number of vehicles in the Traffic System", from));
    EXPECT_TRUE(traffic->wpDataSpawn.empty());
    // The refused call asked for hand 0; the way still holds 1 from the first call, so the refusal
    // came before the directions were touched.
    EXPECT_EQ(w->rightHand, 1);
}

// ---- reservations ----

struct Reservations : WaysTest {
    WaypointsContainer* way = nullptr;
    WaypointsContainer* from = nullptr;   // the way the booking car comes from
    WaypointsContainer* other = nullptr;  // another way into the same junction

    // The ways must exist before build(), since linking looks at what is in the scene. `from` ends
    // at x = 40, `way` starts at x = 56, and `other` comes up to the same junction from the south.
    void SetUp() override {
        WaysTest::SetUp();
        from = make_way("From", along_x(0));
        way = make_way("To", along_x(56));
        other = make_way("Other", {{{48, 0, -48}, {48, 0, -28}, {48, 0, -8}}});
        build(1);
    }
    // The cars are never driven here. The booking tests set the fields that describe where a car
    // comes from and what it is doing, then call the way directly.
    static TrafficCar* car(const std::string& name) { return GameObject::Create(name)->AddComponent<TrafficCar>(); }
};

// Setting without force works on a free entry, on one the car already holds and on one whose
// holder is gone. Releasing without force works for the holder and also on an entry nobody holds,
// which counts as success. Another car's hold gives way to force alone.
TEST_F(Reservations, SetAndUnsetFollowTheHolderAndForce) {
    Transform* a = car("A")->transform();
    Transform* b = car("B")->transform();
    Transform* fromT = from->transform();
    Transform* otherT = other->transform();
    enum Holder { None, Self, Other, Destroyed };
    // AnyWay means that the row makes no claim about the recorded way.
    enum Origin { NoWay, FromWay, OtherWay, AnyWay };
    struct Case {
        Holder holder;
        bool set;  // SetNodeZero by A from "From", else UnSetNodeZero by A
        bool force;
        bool result;
        Holder after;
        Origin origin;
    };
    const Case cases[] = {
        {None, true, false, true, Self, FromWay},          {Other, true, false, false, Other, OtherWay},
        {Other, true, true, true, Self, FromWay},          {Destroyed, true, false, true, Self, FromWay},
        {Self, true, false, true, Self, FromWay},          {Self, false, false, true, None, NoWay},
        {Other, false, false, false, Other, OtherWay},     {Other, false, true, true, None, NoWay},
        {None, false, false, true, None, NoWay},           {Destroyed, false, false, true, None, AnyWay},
    };
    // None and Destroyed both map to null, which is what an entry without a living holder reports.
    auto holder_of = [&](Holder h) -> Transform* { return h == Self ? a : h == Other ? b : nullptr; };
    auto way_of = [&](Origin o) -> Transform* { return o == FromWay ? fromT : o == OtherWay ? otherT : nullptr; };
    int row = 0;
    for (const Case& c : cases) {
        for (int side : {0, 1}) {
            const std::string what = "row " + std::to_string(row) + " side " + std::to_string(side);
            // Clears what the row before left behind; with force no car has to be named.
            way->UnSetNodeZero(side, nullptr, true);
            if (c.holder == Self) way->SetNodeZero(side, fromT, a, true);
            if (c.holder == Other) way->SetNodeZero(side, otherT, b, true);
            if (c.holder == Destroyed) {
                Transform* gone = car("Gone")->transform();
                way->SetNodeZero(side, otherT, gone, true);
                Destroy(gone->gameObject());
                // Destroy takes effect with the frame. After it the entry still has a record, but
                // the car it refers to is gone.
                World::get().frame(1.0f / 60);
            }
            const bool r = c.set ? way->SetNodeZero(side, fromT, a, c.force) : way->UnSetNodeZero(side, a, c.force);
            EXPECT_EQ(r, c.result) << what;
            EXPECT_EQ(way->GetNodeZeroCar(side).get(), holder_of(c.after)) << what;
            if (c.origin != AnyWay) {
                EXPECT_EQ(way->GetNodeZeroWay(side).get(), way_of(c.origin)) << what;
            }
        }
        ++row;
    }
    // The two entries are separate records; any side but 0 is side 1.
    way->UnSetNodeZero(0, nullptr, true);
    way->UnSetNodeZero(1, nullptr, true);
    way->SetNodeZero(0, fromT, a, false);
    // No force is needed although side 0 is taken: holding one entry does not block the other.
    EXPECT_TRUE(way->SetNodeZero(1, otherT, b, false));
    EXPECT_EQ(way->GetNodeZeroCar(0).get(), a);
    EXPECT_EQ(way->GetNodeZeroCar(5).get(), b);
}

// A booking has two results: whether the car may go, and who is recorded. A follower from the same
// lane may go while the first car stays on record. Taking over replaces the record and needs a
// holder still in its careful turn, a booker not turning carefully and a holder that is not the
// car just ahead.
TEST_F(Reservations, BookingSharesWithFollowersAndLetsStraightTrafficPastACarefulTurn) {
    struct Holder {
        bool fromSameWay;
        int oldSide;
        bool crossing;  // heading for the entry, turning carefully, advance point set
    };
    struct Booker {
        int oldSide;
        bool careful;
        // Set through `behind`, the car that the booker is following.
        bool seesHolderAhead;
    };
    struct Case {
        const char* what;
        bool held;
        Holder h;
        Booker c;
        bool result;
        bool takesOver;
    };
    // Taking over comes before sharing: a plain follower from the same lane replaces a holder in a
    // careful turn, while a careful follower, which may not take over, falls back to sharing.
    const Case cases[] = {
        {"free entry", false, {}, {1, false, false}, true, true},
        {"follower from the same lane shares", true, {true, 1, false}, {1, false, false}, true, false},
        {"the other lane of the same way waits", true, {true, 0, false}, {1, false, false}, false, false},
        {"another way's car holds", true, {false, 1, false}, {1, false, false}, false, false},
        {"straight car passes a careful turn", true, {false, 1, true}, {1, false, false}, true, true},
        {"careful car never takes over", true, {false, 1, true}, {1, true, false}, false, false},
        {"not from the car just ahead", true, {false, 1, true}, {1, false, true}, false, false},
        {"same-lane follower of a careful turn takes over", true, {true, 1, true}, {1, false, false}, true, true},
        {"careful follower from the same lane still shares", true, {true, 1, true}, {1, true, false}, true, false},
    };
    for (const Case& k : cases) {
        way->UnSetNodeZero(1, nullptr, true);
        TrafficCar* h = car("Holder");
        TrafficCar* c = car("Booker");
        // Both cars are bound for side 1 of `way`, so they compete for the same entry.
        h->sideAtual = c->sideAtual = 1;
        h->myOldWay = (k.h.fromSameWay ? from : other)->transform();
        h->myOldSideAtual = k.h.oldSide;
        h->currentNode = 0;
        h->nodeSteerCarefully = k.h.crossing;
        // A zero vector stands for an advance point already reached, so any other value means that
        // the car is still on its way to it.
        h->_avanceNode = k.h.crossing ? Vector3{47, 0, 9} : Vector3::zero();
        if (k.held) {
            // The holder books for itself instead of being written in with SetNodeZero, so the
            // entry is filled the way it is in traffic.
            ASSERT_TRUE(way->BookNodeZero(*h)) << k.what;
        }
        c->myOldWay = from->transform();
        c->myOldSideAtual = k.c.oldSide;
        c->nodeSteerCarefully = k.c.careful;
        if (k.c.seesHolderAhead) c->behind = h->transform();
        EXPECT_EQ(way->BookNodeZero(*c), k.result) << k.what;
        EXPECT_EQ(way->GetNodeZeroCar(1).get(), (k.takesOver ? c : h)->transform()) << k.what;
        // The recorded way has to change together with the car. When the booker merely shares,
        // both stay those of the holder.
        EXPECT_EQ(way->GetNodeZeroWay(1).get(), (k.takesOver ? c->myOldWay : h->myOldWay).get()) << k.what;
        if (k.held) {
            EXPECT_EQ(way->GetNodeZeroOldWay(1).get(), k.takesOver ? from->transform() : h->myOldWay.get());
        }
    }
}

// Taking over needs both signs that the turn has not really begun: the advance point still set and
// the node still 0. The two refusals each lack one of them.
TEST_F(Reservations, ACarefulTurnThatHasPassedItsAdvancePointKeepsTheEntry) {
    TrafficCar* h = car("Holder");
    TrafficCar* c = car("Booker");
    h->sideAtual = c->sideAtual = 1;
    h->myOldWay = other->transform();
    c->myOldWay = from->transform();
    h->nodeSteerCarefully = true;
    h->_avanceNode = Vector3::zero();  // reached: the car is in the second phase of its turn
    ASSERT_TRUE(way->BookNodeZero(*h));
    EXPECT_FALSE(way->BookNodeZero(*c));
    h->currentNode = 1;  // past the entry
    h->_avanceNode = {47, 0, 9};
    EXPECT_FALSE(way->BookNodeZero(*c));
}

// The booker comes from the very way on record, which would let it share if the holder were a
// TrafficCar. Without that component the holder's lane and turn cannot be read, so the booking is
// refused and the old way is null.
TEST_F(Reservations, AHolderThatIsNoTrafficCarIsNeverSharedOrTakenOver) {
    Transform* plain = GameObject::Create("Truck")->transform();
    way->SetNodeZero(1, from->transform(), plain, false);
    TrafficCar* c = car("Booker");
    c->sideAtual = 1;
    c->myOldWay = from->transform();
    EXPECT_FALSE(way->BookNodeZero(*c));
    EXPECT_EQ(way->GetNodeZeroOldWay(1).get(), nullptr);
}

// Cars take turns at one entry: the first holds it, a car from elsewhere waits until it is released, and a car
// that can only release what it holds frees nothing it does not.
TEST_F(Reservations, CarsTakeTurnsAtAnEntry) {
    TrafficCar* first = car("First");
    TrafficCar* second = car("Second");
    first->sideAtual = second->sideAtual = 1;
    first->myOldWay = other->transform();
    second->myOldWay = from->transform();
    EXPECT_TRUE(way->BookNodeZero(*first));
    // A refused try leaves no trace: repeating it neither wears down the hold nor queues the car.
    for (int tries = 0; tries < 3; ++tries) EXPECT_FALSE(way->BookNodeZero(*second));
    // Without force a car that is not the holder gets false, and the holder stays.
    EXPECT_FALSE(way->UnSetNodeZero(1, second->transform(), false));
    EXPECT_EQ(way->GetNodeZeroCar(1).get(), first->transform());
    EXPECT_TRUE(way->UnSetNodeZero(1, first->transform(), false));
    // Releasing clears the recorded way along with the car.
    EXPECT_EQ(way->GetNodeZeroWay(1).get(), nullptr);
    EXPECT_TRUE(way->BookNodeZero(*second));
    EXPECT_FALSE(way->BookNodeZero(*first));
    // A holder taken off the road (its object gone) leaves the entry free for the next car.
    Destroy(second->gameObject());
    // The frame completes the destruction; `first`, refused a moment ago, can then book without
    // force.
    World::get().frame(1.0f / 60);
    EXPECT_TRUE(way->BookNodeZero(*first));
}

} // namespace
