// The traffic car's drive tick: the template on its wheels, over-speed braking, the brake lamp and the front
// wheels' torque, the turn lamps' blink, careful turns and their signals, the junction demand while a lane entry
// is held, dead ends passed upstream, the stuck and despawn rules, and the return to the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/TrafficCars.h"
#include "content/TrafficLayers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficSystem.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace {

using Status = TrafficCar::StatusCar;

// The tests lay out small roads by hand and then either let the world run frame by frame, when the
// physics matters, or set the driver's fields and call a single method such as MoveCar or
// VerificaPoints. The second way gives exact control over which rule applies in a tick.
struct TrafficCarDrive : ::testing::Test {
    void SetUp() override { fresh(); }
    void TearDown() override { World::reset(); }

    // World and clock are shared by all tests, and standing times are measured against the clock,
    // so both start over. Tests that loop over cases call this for each case, so that no car or
    // way is left from the one before.
    void fresh() {
        World::reset();
        Time::time = 0;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(Time::fixedDeltaTime);
    }
    static GameObject* ground() {
        GameObject* g = GameObject::Create("Ground");
        // The box is 1 thick, so with its centre at -0.5 its top lies at y = 0.
        g->transform()->set_position({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {800, 1, 800};
        return g;
    }
    // A two-way way through the given nodes, its lanes on the node line (no lateral offset).
    static WaypointsContainer* way(const std::string& name, const std::vector<Vector3>& nodes, int hand = 1) {
        GameObject* o = GameObject::Create(name);
        auto* w = o->AddComponent<WaypointsContainer>();
        for (size_t k = 0; k < nodes.size(); ++k)
            GameObject::Create("Node " + std::to_string(k), o->transform())->transform()->set_position(nodes[k]);
        // Collects the node objects into waypoints, so it has to run after they are created, and
        // again whenever children are added later.
        w->GetWaypoints();
        w->rightHand = hand;
        w->widthToUse = 0;
        return w;
    }
    // A traffic car drawn from the game's first template, at `at` facing +z, its driver still off.
    static TrafficCar* car(Vector3 at = {0, 0.1f, 0}) {
        GameObject* o = Instantiate(content::traffic_car_templates()[0], at, Quaternion::identity());
        return o->GetComponent<TrafficCar>();
    }
    // A driver without a body: it stands wherever it is put, at speed 0.
    static TrafficCar* bare_car(const std::string& name, Vector3 at, float yaw = 0) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        auto* c = o->AddComponent<TrafficCar>();
        for (const char* lamp : {"L", "R"}) {
            GameObject* l = GameObject::Create(lamp, o->transform());
            // The lamps start dark, so a lit lamp in a test is the driver's doing.
            l->SetActive(false);
            (lamp[0] == 'L' ? c->LightLeft : c->LightRight) = l;
        }
        return c;
    }
    // Puts a car on side 1 of way `w`, heading for lane point `node`.
    static void put_on(TrafficCar* c, WaypointsContainer* w, int node, int side = 1) {
        // Fills in by hand the fields that describe the car's place on the road, so tests can call
        // the driver's methods without Init.
        c->atualWay = w->transform();
        c->atualWayScript = w;
        c->sideAtual = side;
        c->currentNode = node;
        c->nodes = w->waypoints;
        c->countWays = int(w->waypoints.size());
        c->lightDirection = c->LightLeft && c->LightRight;
        // Measured from where the car stands now, so place the car first. Tests that want it to
        // count as arrived set this to 0 afterwards.
        c->distanceToNode = Vector3::Distance(w->Node(side, node, 0), c->transform()->position());
    }
};

TEST_F(TrafficCarDrive, TemplateRestsLevelOnFourWheelsWithItsDriverOff) {
    ground();
    for (const Template& t : content::traffic_car_templates()) {
        fresh();
        ground();
        GameObject* o = Instantiate(t, {0, 0.1f, 0}, Quaternion::identity());
        auto* c = o->GetComponent<TrafficCar>();
        ASSERT_TRUE(c) << t.name;
        EXPECT_FALSE(c->enabled) << t.name;
        // The order of the wheel arrays is front right, front left, back right, back left. The
        // torque test relies on it when it takes indices below 2 as the front wheels.
        const char* names[] = {"Wheel_FR", "Wheel_FL", "Wheel_BR", "Wheel_BL"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(c->wCollider[size_t(i)]) << t.name;
            EXPECT_EQ(c->wheel[size_t(i)]->gameObject()->name, names[i]) << t.name;
        }
        EXPECT_TRUE(c->mRayC1 && c->mRayC2 && c->myReference) << t.name;
        for (auto* b : o->GetComponentsInChildren<BoxCollider>()) {
            EXPECT_EQ(b->gameObject()->tag, "Vehicle_E") << t.name;
            EXPECT_EQ(b->gameObject()->layer, content::kTrafficCarLayer) << t.name;
        }
        // The car is dropped from slightly above the ground and needs these frames to come to
        // rest. The height is then compared over 50 more to show that it no longer sinks or
        // bounces.
        frames(250);
        const Vector3 e = o->transform()->eulerAngles();
        // Euler angles may wrap, so a tilt of -0.2 can read 359.8; DeltaAngle brings it back to a
        // small difference from 0.
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0), 0, 0.5f) << t.name;
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0), 0, 0.5f) << t.name;
        const float h = o->transform()->position().y;
        frames(50);
        EXPECT_NEAR(o->transform()->position().y, h, 0.01f) << t.name << ": settled";
        for (auto& w : c->wCollider) EXPECT_TRUE(w->isGrounded()) << t.name;
        // The spring's own sag for the car's weight fits in the travel.
        EXPECT_GT(c->wCollider[0]->suspensionDistance, TrafficCar::kMass * 9.81f / 4 / 25000);
    }
}

TEST_F(TrafficCarDrive, ACarDrivesItsLaneUnderTheLimitAndTurnsIntoTheNext) {
    ground();
    WaypointsContainer* first = way("First", {{0, 0, 0}, {0, 0, 40}, {0, 0, 80}});
    WaypointsContainer* next = way("Next", {{10, 0, 90}, {60, 0, 90}, {110, 0, 90}});
    // The exit lists run in parallel: entry i of nextWay1 is entered on the side given by entry i
    // of nextWaySide1. Both belong to cars leaving on side 1.
    first->nextWay1 = {Ref<WaypointsContainer>(next)};
    first->nextWaySide1 = {1};
    TrafficCar* c = car({0, 0.1f, 0});
    // Only the way, the side and the target point are given. The driver has to work out the rest
    // once it is enabled, among it atualWayScript, which the loop watches.
    c->atualWay = first->transform();
    c->sideAtual = 1;
    c->currentNode = 1;
    c->enabled = true;
    float fastest = 0;
    bool turned = false;
    // The car also heads for point 2 on the first way, its last, so currentNode alone would end
    // the loop too early; the turn must have happened as well. The 1500 frames only cap a car that
    // never gets there.
    for (int i = 0; i < 60 * 25 && !(turned && c->currentNode >= 2); ++i) {
        frames(1);
        fastest = std::max(fastest, c->speed);
        turned = turned || c->atualWayScript.get() == next;
    }
    EXPECT_TRUE(turned);
    EXPECT_GE(c->currentNode, 2) << "on along the new lane";
    EXPECT_GT(fastest, 15);
    // Speeds are in km/h, and the car may overshoot its limit by less than 3.
    EXPECT_LT(fastest, c->carSetting.limitSpeed + 3);
    // On the new lane, heading along it.
    EXPECT_NEAR(c->transform()->position().z, 90, 3);
    // A dot product above 0.9 means heading within about 26 degrees of the new lane.
    EXPECT_GT(Vector3::Dot(c->transform()->forward(), Vector3::right()), 0.9f);
}

TEST_F(TrafficCarDrive, OverSpeedBrakeLampAndFrontTorque) {
    // A brakeExactly of -1 switches the exact check off, so the over-speed rows set only a lower
    // bound. At 35 the car is 5 over, half of the 10 over which the brake grows: 100 + 900 x 0.5 =
    // 550.
    const struct { float speed, brake2, brakeAtLeast, brakeExactly; bool lamp; } cases[] = {
        {35, 0, 550, -1, false},   // over the limit of 30: 100 + 900 x 0.5
        {40, 0, 1000, -1, false},  // 10 km/h over or more: 1000
        {50, 0, 1000, -1, false},
        {15, 0, 0, 0, false},      // under the limit with nothing ahead: no brake
        {15, 200, 0, 200, false},  // the lamp shows only above 200
        {15, 201, 0, 201, true},
    };
    for (const auto& k : cases) {
        fresh();
        TrafficCar* c = car();
        // The target lies 400 m ahead, so the car does not arrive at a lane point during the tick.
        put_on(c, way("W", {{0, 0, -40}, {0, 0, 400}}), 1);
        frames(1);
        c->carSetting.limitSpeed = 30;
        // The body's velocity is in m/s and the driver's speed in km/h: 35 becomes 9.72 here and
        // must read as 35 again after MoveCar.
        c->myRigidbody->set_velocity(c->transform()->forward() * (k.speed / 3.6f));
        // A decision step sets brake2 itself, so this value survives only because the step is kept
        // out of the tick below.
        c->brake2 = k.brake2;
        c->iRC = 0;  // no decision step in this tick
        c->MoveCar();
        EXPECT_NEAR(c->speed, k.speed, 0.01f);
        EXPECT_GE(c->brake, k.brakeAtLeast) << k.speed;
        if (k.brakeExactly >= 0) {
            EXPECT_FLOAT_EQ(c->brake, k.brakeExactly) << k.speed;
        }
        EXPECT_EQ(c->BreakLight->activeSelf(), k.lamp) << k.speed << " " << k.brake2;
        // Torque falls in a straight line as the speed nears the limit: at 15 of 30 it is 15 x
        // carPower, and from 30 up it is 0. The back wheels get none at any speed.
        const float torque = 30 * c->carSetting.carPower * (1 - Mathf::Clamp01(k.speed / 30));
        for (int i = 0; i < 4; ++i) {
            const WheelCollider* w = c->wCollider[size_t(i)].get();
            EXPECT_FLOAT_EQ(w->brakeTorque, c->brake * c->carSetting.brakePower) << k.speed;
            EXPECT_FLOAT_EQ(w->motorTorque, i < 2 ? torque : 0) << k.speed << " wheel " << i;
        }
    }
}

TEST_F(TrafficCarDrive, ATurnLampChangesEverySeventeenTicks) {
    WaypointsContainer* w = way("W", {{0, 0, 0}, {0, 0, 200}});
    TrafficCar* c = bare_car("Car", {0, 0, 0});
    put_on(c, w, 1);
    c->toSignalLeft = true;
    // Holds the length of each phase in ticks. The first tick is already counted here, so
    // comparing with the previous tick starts at tick 2.
    std::vector<int> runs{1};
    bool last = false;
    for (int tick = 1; tick <= 120; ++tick) {
        c->MoveCar();
        const bool lit = c->LightLeft->activeSelf();
        if (tick > 1 && lit == last) ++runs.back();
        else if (tick > 1) runs.push_back(1);
        last = lit;
        EXPECT_FALSE(c->LightRight->activeSelf());
    }
    // After the first, every phase lasts 17 ticks of 0.05 s: 0.85 s.
    ASSERT_GE(runs.size(), 5u);
    // The first phase depends on where the blink counter starts and the last is cut off by the end
    // of the loop, so neither is measured.
    for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], 17) << "phase " << i;
    EXPECT_FLOAT_EQ(17 * TrafficCar::kTickInterval, 0.85f);
}

TEST_F(TrafficCarDrive, CarefulTurnsAndSignalsFollowTheBearingAndTheHand) {
    // Bearings run clockwise from straight ahead, so 90 is right and 270 is left. The two hands
    // mirror each other: with hand 0 the careful turn is to the left, at 300 but not at 270 or
    // 340; with hand 1 it is to the right, at 45 but not at 20 or 90. A signal does not imply a
    // careful turn, as hand 1 at 300 shows.
    const struct { int hand; float bearing; bool careful, left, right; } cases[] = {
        {0, 270, false, false, false}, {0, 300, true, true, false}, {0, 340, false, false, false},
        {0, 45, false, false, true},   {1, 20, false, false, false}, {1, 45, true, false, true},
        {1, 90, false, false, false},  {1, 300, false, true, false},
    };
    for (const auto& k : cases) {
        fresh();
        WaypointsContainer* from = way("From", {{0, 0, -40}, {0, 0, 0}}, k.hand);
        const float a = k.bearing * Mathf::Deg2Rad;
        // Puts the new way's entry 20 m from the car: a bearing of 300 gives x = -17.3 and z = 10.
        const Vector3 entry{20 * std::sin(a), 0, 20 * std::cos(a)};
        WaypointsContainer* to = way("To", {entry, entry * 3}, k.hand);
        from->nextWay1 = {Ref<WaypointsContainer>(to)};
        from->nextWaySide1 = {1};
        TrafficCar* c = bare_car("Car", {0, 0, 0});
        put_on(c, from, 1);
        // Makes the car count as arrived at its last lane point, so VerificaPoints moves it on to
        // the only exit.
        c->distanceToNode = 0;
        c->VerificaPoints();
        const std::string what = "hand " + std::to_string(k.hand) + ", bearing " + std::to_string(k.bearing);
        EXPECT_EQ(c->atualWayScript.get(), to) << what;
        EXPECT_EQ(c->currentNode, 0) << what;
        EXPECT_EQ(c->nodeSteerCarefully, k.careful) << what;
        EXPECT_EQ(c->toSignalLeft, k.left) << what;
        EXPECT_EQ(c->toSignalRight, k.right) << what;
        // A careful turn first drives 7 m on past the old lane's end, then aims 3 m short of the new entry.
        if (k.careful) {
            EXPECT_LT(Vector3::Distance(c->_avanceNode, {0, 0, 7}), 1e-3f) << what;
            // A zero vector stands for no point to drive on to. Clearing it stands in for having
            // reached that point, so MoveCar aims at the entry next; the distance of 20 keeps the
            // car from counting as arrived there.
            c->_avanceNode = Vector3::zero();
            c->distanceToNode = 20;
            c->MoveCar();
            // relativeVector is the target seen from the car, hence the change into its local
            // space. The car has no body and stays put during MoveCar, so the aim can still be
            // worked out afterwards.
            const Vector3 aim = c->transform()->InverseTransformPoint(to->Node(1, 0, 3));
            EXPECT_NEAR(c->relativeVector.x, aim.x, 1e-3f) << what;
            EXPECT_NEAR(c->relativeVector.z, aim.z, 1e-3f) << what;
        } else {
            EXPECT_EQ(c->_avanceNode, Vector3::zero()) << what;
        }
    }
}

TEST_F(TrafficCarDrive, ACarWaitsWithDemand4000UntilItGetsTheLaneEntry) {
    WaypointsContainer* from = way("From", {{0, 0, -40}, {0, 0, 0}});
    WaypointsContainer* other = way("Other", {{40, 0, 10}, {15, 0, 10}});
    WaypointsContainer* to = way("To", {{0, 0, 10}, {0, 0, 60}});
    TrafficCar* holder = bare_car("Holder", {5, 0, 10});
    // The holder is itself still heading for point 0, so its claim on the entry is a live one. It
    // comes from another way than the waiting car.
    put_on(holder, to, 0);
    holder->myOldWay = other->transform();
    to->SetNodeZero(1, other->transform(), holder->transform(), false);

    TrafficCar* c = bare_car("Car", {0, 0, 0});
    put_on(c, to, 0);
    c->myOldWay = from->transform();
    c->myOldWayScript = from;
    // One decision falls in every kDecisionTicks calls. Three in a row show that the wait goes on
    // and that the waiting car never takes the entry from its holder.
    for (int step = 0; step < 3; ++step) {
        for (int i = 0; i < TrafficCar::kDecisionTicks; ++i) c->MoveCar();
        EXPECT_FLOAT_EQ(c->brake2, 4000) << "decision " << step;
        EXPECT_GE(c->brake, 4000) << "decision " << step;
        EXPECT_EQ(to->GetNodeZeroCar(1).get(), holder->transform());
    }
    // Once the entry is free, the very next decision both takes it for this car and drops the
    // brake demand.
    to->UnSetNodeZero(1, holder->transform(), false);
    for (int i = 0; i < TrafficCar::kDecisionTicks; ++i) c->MoveCar();
    EXPECT_FLOAT_EQ(c->brake2, 0);
    EXPECT_EQ(to->GetNodeZeroCar(1).get(), c->transform());
}

TEST_F(TrafficCarDrive, ADeadEndIsPassedUpstreamOneWayAtATime) {
    WaypointsContainer* dead = way("Dead", {{0, 0, 50}, {0, 0, 90}});
    dead->bloked = true;
    WaypointsContainer* mid = way("Mid", {{0, 0, 0}, {0, 0, 40}});
    WaypointsContainer* up = way("Up", {{0, 0, -50}, {0, 0, -10}});
    // The ways form a chain, Up to Mid to Dead, and only the last is marked blocked at the start.
    mid->nextWay1 = {Ref<WaypointsContainer>(dead)};
    mid->nextWaySide1 = {1};
    up->nextWay1 = {Ref<WaypointsContainer>(mid)};
    up->nextWaySide1 = {1};

    TrafficCar* first = bare_car("First", {0, 0, 40});
    put_on(first, mid, 1);
    first->distanceToNode = 0;
    // Mid's only exit is blocked, so the car finds no way on, marks Mid itself as blocked and
    // stops.
    first->VerificaPoints();
    EXPECT_TRUE(mid->bloked);
    EXPECT_EQ(first->status, Status::bloked);
    EXPECT_FLOAT_EQ(first->brake2, 6000);
    // The mark moves one way for each car that reaches a lane end: Up stays open until the second
    // car gets to its end and finds Mid blocked.
    EXPECT_FALSE(up->bloked);

    TrafficCar* second = bare_car("Second", {0, 0, -10});
    put_on(second, up, 1);
    second->distanceToNode = 0;
    second->VerificaPoints();
    EXPECT_TRUE(up->bloked);
    EXPECT_EQ(second->status, Status::bloked);

    // A lane end without exits stops the car where it is.
    TrafficCar* third = bare_car("Third", {0, 0, 90});
    put_on(third, dead, 1);
    third->distanceToNode = 0;
    third->VerificaPoints();
    EXPECT_EQ(third->status, Status::bloked);
    EXPECT_EQ(third->atualWayScript.get(), dead);
    EXPECT_FLOAT_EQ(third->brake2, 6000);
}

TEST_F(TrafficCarDrive, StuckAndFarCarsGoBackToThePool) {
    // d: distance to the player; wall: something hides the car from the player.
    const struct { const char* what; float stoodFor; float d; bool wall; Status status; bool tick, check, player; } cases[] = {
        {"50 s out of sight", 50.5f, 60, true, Status::transitingNormally, true, false, true},
        {"49 s out of sight", 49.5f, 60, true, Status::transitingNormally, false, false, true},
        {"50 s out of sight but near", 50.5f, 30, true, Status::transitingNormally, false, false, true},
        {"50 s without a player", 50.5f, 60, true, Status::transitingNormally, false, false, false},
        {"30 s in sight", 30.5f, 60, false, Status::transitingNormally, false, true, true},
        {"30 s in sight at a signal", 30.5f, 60, false, Status::stoppedAtTrafficLights, false, false, true},
        {"30 s in sight but near", 30.5f, 30, false, Status::transitingNormally, false, false, true},
    };
    for (const auto& k : cases) {
        for (bool byCheck : {false, true}) {
            fresh();
            auto* ts = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
            WaypointsContainer* w = way("W", {{0, 0, 0}, {0, 0, 400}});
            GameObject* p = GameObject::Create("Player");
            p->transform()->set_position({k.d, 0, 0});
            if (k.wall) {
                GameObject* wall = GameObject::Create("Wall");
                // Halfway between the two and 10 high, so the line from car to player runs through
                // it.
                wall->transform()->set_position({k.d / 2, 1, 0});
                wall->AddComponent<BoxCollider>()->size = {1, 10, 10};
            }
            TrafficCar* c = bare_car("Car", {0, 0, 0});
            put_on(c, w, 1);
            if (k.player) c->player = p->transform();
            c->tSystem = ts;
            // Well above the distances in the table, so the rule for far-off cars stays out of
            // these cases.
            c->distanceToSelfDestroy = 150;
            c->status = k.status;
            ts->nVehicles = 1;
            Time::time = k.stoodFor;
            // Standing time is the clock minus timeStoped, so with 0 here the clock itself is the
            // time stood.
            c->timeStoped = 0;
            if (byCheck) {
                c->SelfDestructWhenAwayFromThePlayer();
            } else {
                // One short of a decision, so the single MoveCar below carries out the decision
                // step.
                c->iRC = TrafficCar::kDecisionTicks - 1;
                c->MoveCar();
            }
            const bool gone = byCheck ? k.check : k.tick;
            EXPECT_EQ(!c->gameObject()->activeSelf(), gone) << k.what << (byCheck ? " (despawn check)" : " (tick)");
            EXPECT_EQ(ts->nVehicles, gone ? 0 : 1) << k.what;
        }
    }
}

TEST_F(TrafficCarDrive, FarOutOfSightForTwoChecksInARow) {
    auto* ts = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
    WaypointsContainer* w = way("W", {{0, 0, 0}, {0, 0, 400}});
    GameObject* p = GameObject::Create("Player");
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->set_position({80, 1, 0});
    wall->AddComponent<BoxCollider>()->size = {1, 10, 10};
    TrafficCar* c = bare_car("Car", {0, 0, 0});
    put_on(c, w, 1);
    c->player = p->transform();
    c->tSystem = ts;
    c->distanceToSelfDestroy = 150;
    Time::time = 1;
    // The standing time is 0, which keeps the stuck rules out and leaves only the distance to
    // decide.
    c->timeStoped = 1;  // it has just been moving
    ts->nVehicles = 1;
    // With the limit at 150, a player at 160 counts 1, 140 sets the count back to 0, 160 counts 1
    // again and 170 makes 2, which removes the car. The near check in between shows that the two
    // must follow each other directly.
    const struct { float x; int countC; bool gone; } checks[] = {
        {160, 1, false}, {140, 0, false}, {160, 1, false}, {170, 2, true},
    };
    for (const auto& k : checks) {
        p->transform()->set_position({k.x, 0, 0});
        c->SelfDestructWhenAwayFromThePlayer();
        EXPECT_EQ(c->countC, k.countC) << k.x;
        EXPECT_EQ(!c->gameObject()->activeSelf(), k.gone) << k.x;
    }
}

TEST_F(TrafficCarDrive, AReturnedCarHoldsNoEntryAndJoinsThePoolOnce) {
    // Without a traffic system the car must still let go of its entries and switch itself off;
    // only the vehicle count and the pool stay untouched.
    for (bool withSystem : {true, false}) {
        fresh();
        auto* ts = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
        WaypointsContainer* old = way("Old", {{0, 0, -40}, {0, 0, 0}});
        WaypointsContainer* exit = way("Exit", {{-20, 0, 10}, {-60, 0, 10}});
        WaypointsContainer* to = way("To", {{10, 0, 10}, {50, 0, 10}});
        old->nextWay1 = {Ref<WaypointsContainer>(exit), Ref<WaypointsContainer>(to)};
        old->nextWaySide1 = {1, 1};
        TrafficCar* c = bare_car("Car", {0, 0, 0});
        put_on(c, to, 0);
        c->myOldWay = old->transform();
        c->myOldWayScript = old;
        c->myOldSideAtual = 1;
        c->nodeSteerCarefully = true;
        c->_avanceNode = {0, 0, 7};
        if (withSystem) c->tSystem = ts;
        ts->nVehicles = 3;
        // Mid-way through a careful turn: its lane entry, the old way's opposite entry and the old lane's exits.
        EXPECT_TRUE(to->BookNodeZero(*c));
        EXPECT_TRUE(old->SetNodeZero(0, old->transform(), c->transform(), false));
        EXPECT_TRUE(c->BookAllPathOptions(old, 1, true));
        c->Respawn_TrafficCar();
        // A second return must not count the car off again: nVehicles goes from 3 to 2 and not to
        // 1, and the pool holds the car once.
        c->Respawn_TrafficCar();  // a pooled car: nothing more
        for (WaypointsContainer* w : {old, exit, to})
            for (int side : {0, 1}) EXPECT_FALSE(w->GetNodeZeroCar(side)) << w->gameObject()->name << " " << side;
        EXPECT_FALSE(c->gameObject()->activeSelf());
        // A repeating call left running would go on driving a car that lies in the pool.
        EXPECT_FALSE(c->is_invoking());
        EXPECT_FALSE(c->atualWay || c->atualWayScript || c->myOldWay);
        EXPECT_EQ(c->currentNode, 0);
        EXPECT_EQ(ts->nVehicles, withSystem ? 2 : 3);
        EXPECT_EQ(ts->Temp_Traffic_Cars.size(), withSystem ? 1u : 0u);
    }
}

TEST_F(TrafficCarDrive, SwitchedOffOnTheRoadItReleasesWhatItHolds) {
    WaypointsContainer* to = way("To", {{0, 0, 10}, {0, 0, 60}});
    TrafficCar* c = bare_car("Car", {0, 0, 0});
    put_on(c, to, 0);
    EXPECT_TRUE(to->BookNodeZero(*c));
    // Here the driver is only disabled, without a return to the pool. An entry still held by it
    // would keep later cars waiting at the junction with their brakes on.
    c->enabled = false;
    EXPECT_FALSE(to->GetNodeZeroCar(1));
}

TEST_F(TrafficCarDrive, LanePointsAreTheWaysNodesNotItsChildren) {
    // A node with a child of its own and an inactive child: the graph has three lane points.
    WaypointsContainer* w = way("W", {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}});
    GameObject* inactive = GameObject::Create("Inactive", w->transform());
    inactive->transform()->set_position({0, 0, 300});
    inactive->SetActive(false);
    GameObject::Create("Marker", w->waypoints[1]->gameObject()->transform());
    // The marker and the inactive child came after the first collection, so the list is built
    // again. It takes in the marker but not the inactive child.
    w->GetWaypoints();
    ASSERT_EQ(w->waypoints.size(), 4u);  // the marker below node 1 counts as a node too
    TrafficCar* c = bare_car("Car", {0, 0.1f, 0});
    c->atualWay = w->transform();
    c->currentNode = 1;
    c->Init();
    // This count bounds the index of the target point, so it must agree with the list the way
    // itself uses.
    EXPECT_EQ(c->countWays, int(w->waypoints.size()));
    // Driving on, the car never heads for a point past the graph's last.
    for (int i = 0; i < 10; ++i) {
        // Each round pretends the car has arrived; ten rounds are more than the four points, so
        // the end of the way is surely reached.
        c->distanceToNode = 0;
        c->VerificaPoints();
        EXPECT_LT(c->currentNode, int(w->waypoints.size()));
    }
}

TEST_F(TrafficCarDrive, StandingOnItsTargetSteersStraight) {
    WaypointsContainer* w = way("W", {{0, 0, 0}, {0, 0, 40}});
    TrafficCar* c = bare_car("Car", {0, 0, 0});
    put_on(c, w, 0);
    c->currentNode = 0;
    // Car and target share one position, so the vector between them has no length. Dividing by
    // that length would be 0 / 0, and the steering angle would become NaN.
    c->MoveCar();
    EXPECT_EQ(c->steer, 0);
    EXPECT_FALSE(std::isnan(c->steer));
}

} // namespace
