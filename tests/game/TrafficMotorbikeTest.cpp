// Traffic motorbikes on a flat test ground: the template's set-up, riding a loop of nodes, the sensors' braking,
// holding and avoiding, standing-still permission and reversing, the 0.02 s tick and stopping for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/TrafficMotorbike.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/traffic/TrafficBike.h"

using namespace engine;

namespace {

// Builds a small scene around a bike made from the shared template, lets it run or calls one of
// its methods directly, and compares its public fields with worked-out values. The bike picks up
// its path in its first frame, so tests on a path run that frame before they set or read its
// state. Moving bikes show riding and stopping, while kinematic ones hold their place so that
// timers, sensors and steering can be checked exactly. Tests that loop over cases with a world
// reset lose the ground from SetUp, and put it back where the sensor or standing-still cases use
// it.
struct TrafficMotorbikeTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        // The box is 1 m thick and centred at y = -0.5, so its top is the plane y = 0 on which the
        // nodes and obstacles are placed.
        box("Ground", {0, -0.5f, 0}, {600, 1, 600});
    }
    void TearDown() override { World::reset(); }

    // The time-based tests count 50 default frames to the second, so frames(150) stands for 3 s.
    static void frames(int n, float dt = Time::fixedDeltaTime) {
        for (int i = 0; i < n; ++i) World::get().frame(dt);
    }
    // The position is the middle of the box: an obstacle at z = 6 that is 4 m long has its near
    // face at z = 4. The tag is what lets the bike tell a signal or the player from an ordinary
    // obstacle.
    static GameObject* box(const std::string& name, Vector3 pos, Vector3 size, const char* tag = "Untagged") {
        GameObject* o = GameObject::Create(name);
        o->tag = tag;
        o->transform()->set_position(pos);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    // Children are made in the order of the points, so an index into the points is also the index
    // that currentNode and nodes use.
    static GameObject* loop(const std::vector<Vector3>& points) {
        GameObject* p = GameObject::Create("Loop");
        for (size_t k = 0; k < points.size(); ++k)
            GameObject::Create("Node " + std::to_string(k), p->transform())->transform()->set_position(points[k]);
        return p;
    }
    // A bike facing +z at the origin; on a path when one is given (it starts at its first frame).
    static TrafficBike* bike(GameObject* path = nullptr, Vector3 at = {0, 0.05f, 0}) {
        GameObject* o = Instantiate(content::traffic_motorbike_template(), at, Quaternion::identity(), nullptr);
        auto* b = o->GetComponent<TrafficBike>();
        // Must be set before the first frame, because the bike reads its nodes when it starts.
        b->path = path;
        return b;
    }
    // A bike that cannot move, so its standing-still timers run whatever it is told.
    static TrafficBike* parked_bike(GameObject* path) {
        TrafficBike* b = bike(path);
        // A kinematic body does not answer to forces or gravity, so the bike stays where it was
        // spawned while MoveCar goes on working out steering, braking and timers.
        b->gameObject()->GetComponent<Rigidbody>()->isKinematic = true;
        return b;
    }
};

TEST_F(TrafficMotorbikeTest, TemplateIsSetUpFromItsWheels) {
    TrafficBike* b = bike();
    Transform* root = b->transform();
    EXPECT_EQ(b->wheelsTransforms.frontRight.get(), root->Find("FR"));
    EXPECT_EQ(b->wheelsTransforms.backRight.get(), root->Find("BR"));
    // Index 0 is the front wheel and index 1 the rear one, for the transforms and the wheel
    // colliders alike.
    EXPECT_EQ(b->wheel[0].get(), root->Find("FR"));
    EXPECT_EQ(b->wheel[1].get(), root->Find("BR"));
    // Stops the test here if a collider is absent, since the lines below dereference both.
    ASSERT_TRUE(b->wCollider[0] && b->wCollider[1]);
    EXPECT_EQ(b->wCollider[0]->gameObject()->name, "FR_WheelCollider");
    EXPECT_EQ(b->wCollider[1]->gameObject()->name, "BR_WheelCollider");
    for (auto& w : b->wCollider) {
        EXPECT_NEAR(w->radius, 0.32f, 1e-4f);
        EXPECT_FLOAT_EQ(w->mass, 1500);
        EXPECT_FLOAT_EQ(w->suspensionDistance, 0.05f);
        EXPECT_FLOAT_EQ(w->suspensionSpring.spring, 25000);
        EXPECT_FLOAT_EQ(w->suspensionSpring.damper, 1500);
    }
    EXPECT_FLOAT_EQ(b->gameObject()->GetComponent<Rigidbody>()->mass, 4000);
    EXPECT_FLOAT_EQ(b->carSetting.maxSteerAngle, 35);  // a 1.5 m wheelbase gives 18, below the range
    ASSERT_TRUE(b->mRayC);
    EXPECT_EQ(b->mRayC.get(), root->Find("RayC"));
    // Half of the 1.5 m wheelbase plus 0.6 puts the sensor at z = 1.35, the value the sensor test
    // subtracts when it works out distances.
    EXPECT_TRUE(b->mRayC->localPosition() == Vector3(0, 0.5f, 0.75f + 0.6f));
    EXPECT_LT(b->shiftCentre.magnitude(), 1e-4f);  // between the two contact points, on the ground
    // Set up again: the wheel colliders are replaced, not doubled.
    b->Configure();
    // Counting after a whole frame gives removals put off until then time to happen, and includes
    // whatever the bike does when it starts.
    frames(1);
    EXPECT_EQ(b->gameObject()->GetComponentsInChildren<WheelCollider>().size(), 2u);
}

TEST_F(TrafficMotorbikeTest, RidesItsLoopInOrderAndStartsAgainAtNodeZero) {
    TrafficBike* b = bike(loop({{0, 0, 0}, {0, 0, 40}, {40, 0, 40}, {40, 0, 0}}));
    frames(1);
    EXPECT_EQ(b->countWays, 4);
    // The bike spawns on node 0, so its first target is the node after it.
    EXPECT_EQ(b->currentNode, 1);
    EXPECT_TRUE(b->is_invoking("MoveCar"));
    std::vector<int> visited{};
    float maxRoll = 0;
    // Gives up after 3000 frames, which is 60 s, so a bike that gets stuck fails the comparison
    // below instead of hanging the test.
    for (int i = 0; i < 60 * 50 && visited.size() < 6; ++i) {
        frames(1);
        // Records a target only when it changes, which leaves the order of nodes and not one entry
        // for each frame.
        if (visited.empty() || visited.back() != b->currentNode) visited.push_back(b->currentNode);
        ASSERT_LE(b->speed, b->carSetting.limitSpeed + 1) << "frame " << i;
        // Euler angles run from 0 to 360, so a lean of -5 degrees reads as 355; DeltaAngle brings
        // it back to a size of 5.
        maxRoll = std::max(maxRoll, std::abs(Mathf::DeltaAngle(b->transform()->eulerAngles().z, 0)));
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_LT(maxRoll, 15.0f);  // leans into the corners, never falls over
    // The loop ends as the bike turns from node 1 towards node 2, in the middle of a corner. Three
    // more seconds let it come upright before the stricter limit is checked.
    frames(150);                // on the straight again
    EXPECT_LT(std::abs(Mathf::DeltaAngle(b->transform()->eulerAngles().z, 0)), 1.0f);
}

TEST_F(TrafficMotorbikeTest, ReachingANodeMovesOnAndEndsPermissionUnlessAvoiding) {
    struct Case {
        int from;
        bool avoiding;
        int next;
        bool permissionKept;
    };
    // Node 3 is the last of four, so its case checks the wrap to 0. The avoiding case shows that
    // the node still advances while the permission stays.
    for (Case k : {Case{1, false, 2, false}, Case{2, true, 3, true}, Case{3, false, 0, false}, Case{0, false, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "node " << k.from << (k.avoiding ? " avoiding" : ""));
        World::reset();
        GameObject* path = loop({{0, 0, 0}, {0, 0, 40}, {40, 0, 40}, {40, 0, 0}});
        TrafficBike* b = parked_bike(path);
        frames(1);
        b->currentNode = k.from;
        // MoveCar goes by this stored distance: with node 1 as target the bike is really 40 m
        // away, yet 4.9 counts as having arrived.
        b->distance = 4.9f;
        // Both flags start as true, so a false afterwards can only come from the call.
        b->canAvoidObstacle = b->trafficStop = true;
        b->isAvoiding = k.avoiding;
        b->MoveCar();
        EXPECT_EQ(b->currentNode, k.next);
        EXPECT_EQ(b->canAvoidObstacle, k.permissionKept);
        EXPECT_EQ(b->trafficStop, k.permissionKept);
        // The distance is measured to the new target within the same call; a leftover 4.9 could
        // make the next call skip a node.
        EXPECT_NEAR(b->distance, Vector3::Distance(b->transform()->position(), b->nodes[size_t(k.next)]->position()), 1e-3f);
    }
}

TEST_F(TrafficMotorbikeTest, SensorsBrakeHoldOrAvoid) {
    // Sensor points (bike at the origin facing +z): centre (0, 0.5, 1.35), right x = 0.3, left x = -0.3; the
    // angled rays turn 20 degrees outward.
    struct Case {
        const char* what;
        Vector3 at, size;
        const char* tag;
        // Copied into canAvoidObstacle before the call. The same parked car makes the bike brake
        // without permission and steer round it with permission.
        bool permission;
        float timeStoped;
        float brake;  // < 0: 6000 / the distance to the obstacle's near face at z = at.z - size.z / 2
        bool avoiding;
        // A signed share of full lock, negative to the left. A post on the left straight ray gives
        // 1, hard right, and one on the angled right ray gives -0.5, half lock to the left.
        float multiplier;
        // Expected trafficStop. It is set when a signal meets a straight ray while the bike has
        // permission; a signal seen only by an angled ray does not hold the bike.
        bool held;
        bool permissionAfter;
    };
    // The widths choose the rays. The car spans x from -1 to 1 and meets the straight ones. The
    // post at x = -0.35 covers -0.5 to -0.2, so only the left ray, and the pole covers only the
    // centre. An angled ray starting at x = 0.3 reaches about 0.3 + 3.75 * tan 20 = 1.66 at z =
    // 5.1, where the other posts stand.
    const Vector3 car{2, 1.5f, 4}, post{0.3f, 1, 0.5f}, pole{0.2f, 1, 0.5f};
    const Case cases[] = {
        {"clear road", {0, 0, 50}, post, "Untagged", false, 0, 0, false, 0, false, false},
        {"parked car, waiting", {0, 0.75f, 6}, car, "Untagged", false, 0, -1, false, 0, false, false},
        {"signal, waiting", {0, 0.75f, 6}, car, "Stop", false, 0, -1, false, 0, false, false},
        {"player ahead 2 s", {0, 0.75f, 6}, car, "Player", false, 2, -1, false, 0, false, false},
        {"player ahead 3.5 s", {0, 0.75f, 6}, car, "Player", false, 3.5f, -1, false, 0, false, true},
        {"parked car, may avoid", {0, 0.75f, 6}, car, "Untagged", true, 0, 0, true, -1, false, true},
        {"angled right ray only", {1.67f, 0.5f, 5.1f}, post, "Untagged", true, 0, 0, true, -0.5f, false, true},
        {"left straight ray first", {-0.35f, 0.5f, 4}, post, "Untagged", true, 0, 0, true, 1, false, true},
        {"angled left ray only", {-1.67f, 0.5f, 5.1f}, post, "Untagged", true, 0, 0, true, 0.5f, false, true},
        {"centre ray only", {0, 0.5f, 4}, pole, "Untagged", true, 0, 0, true, 1, false, true},
        {"signal, may avoid", {0, 0.75f, 6}, car, "Stop", true, 0, -1, false, 0, true, true},
        {"signal on the left", {-0.35f, 0.5f, 4}, post, "Stop", true, 0, -1, false, 0, true, true},
        {"signal at the angled right ray", {1.67f, 0.5f, 5.1f}, post, "Stop", true, 0, 0, false, 0, false, true},
        {"signal at the angled left ray", {-1.67f, 0.5f, 5.1f}, post, "Stop", true, 0, 0, false, 0, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        World::reset();
        box("Ground", {0, -0.5f, 0}, {600, 1, 600});
        box("Obstacle", k.at, k.size, k.tag);
        TrafficBike* b = parked_bike(loop({{0, 0, 0}, {0, 0, 100}}));
        frames(1);
        // The state is written after the starting frame, so nothing in that frame can change it
        // before the sensors run.
        b->canAvoidObstacle = k.permission;
        b->timeStoped = k.timeStoped;
        // Starts from values that the waiting and clear cases must overwrite; 0.25 is expected by
        // no case, so a multiplier left untouched would show.
        b->isAvoiding = true;
        b->avoid_Multiplier = 0.25f;
        // For the car at z = 6 the near face is at 4, which is 2.65 m from the sensor, so the
        // brake is 6000 / 2.65, about 2264.
        float expected = k.brake >= 0 ? k.brake : 6000 / (k.at.z - k.size.z / 2 - 1.35f);
        // The tolerance scales with the expected value, so where no braking is expected the result
        // must be exactly 0.
        EXPECT_NEAR(b->FixedRaycasts(), expected, expected * 1e-3f);
        EXPECT_EQ(b->isAvoiding, k.avoiding);
        EXPECT_FLOAT_EQ(b->avoid_Multiplier, k.multiplier);
        EXPECT_EQ(b->trafficStop, k.held);
        // The player case at 3.5 s gains permission during the call but still returns the brake: a
        // new permission does not change the result of the pass that grants it.
        EXPECT_EQ(b->canAvoidObstacle, k.permissionAfter);
    }
}

TEST_F(TrafficMotorbikeTest, AvoidingSteersAtItsMultiplierOfFullLock) {
    TrafficBike* b = parked_bike(loop({{0, 0, 0}, {0, 0, 100}}));
    frames(1);
    struct Case {
        float multiplier;
        int back;
    };
    for (Case k : {Case{-1, 1}, Case{-0.5f, 1}, Case{1, -1}, Case{0.5f, -1}}) {
        // Set again for each case, because a sensor pass over a clear road resets both avoiding
        // fields.
        b->isAvoiding = true;
        b->avoid_Multiplier = k.multiplier;
        b->back = k.back;
        b->MoveCar();
        // Reversing flips the lock: a multiplier of 0.5 with back at -1 gives 35 * 0.5 * -1 =
        // -17.5 degrees.
        EXPECT_FLOAT_EQ(b->steer, 35 * k.multiplier * float(k.back));
        EXPECT_FLOAT_EQ(b->wCollider[0]->steerAngle, b->steer);
        // The sensor turns with the steering, and its angle reads from 0 to 360, so -17.5 is
        // compared as 342.5.
        EXPECT_NEAR(b->mRayC->localEulerAngles().y, Mathf::Repeat(b->steer, 360), 1e-3f);
    }
}

TEST_F(TrafficMotorbikeTest, StandingStillGrantsPermissionThenReverses) {
    // Behind a parked car the bike waits 30 s, then may avoid; stuck 4 s more it backs up for 3 s. Held by a
    // signal its standing time stays 0, so it never backs up.
    struct Case {
        const char* tag;
        bool reverses;
    };
    for (Case k : {Case{"Untagged", true}, Case{"Stop", false}}) {
        SCOPED_TRACE(k.tag);
        World::reset();
        box("Ground", {0, -0.5f, 0}, {600, 1, 600});
        box("Obstacle", {0, 0.75f, 6}, {2, 1.5f, 4}, k.tag);
        TrafficBike* b = parked_bike(loop({{0, 0, 0}, {0, 0, 100}}));
        // A value of -1 means the event has not been seen yet; each time is stored once, at its
        // first occurrence.
        float granted = -1, reversed = -1, forward = -1, maxStood = 0;
        // Runs for 45 s, enough for 30 s of waiting, 4 s stuck and 3 s in reverse, with some to
        // spare.
        for (int i = 1; i <= 50 * 45; ++i) {
            frames(1);
            const float now = float(i) * Time::fixedDeltaTime;
            if (i == 50 * 10) {
                EXPECT_NEAR(b->brake, 6000 / 2.65f, 1) << "waits braking";
            }
            if (granted < 0 && b->canAvoidObstacle) granted = now;
            // Skips the first 0.2 s after the grant, so standing time left over from the long wait
            // does not count.
            if (granted >= 0 && now > granted + 0.2f) maxStood = std::max(maxStood, b->timeStoped);
            if (reversed < 0 && b->back == -1) reversed = now;
            // Here back at 1 is also the value for riding forward, so it counts as an end of
            // reversing only after a reversal was seen.
            if (reversed >= 0 && forward < 0 && b->back == 1) forward = now;
        }
        EXPECT_NEAR(granted, 30.04f, 0.05f);
        if (k.reverses) {
            // Measured from the observed grant and not from the start, so a tick of delay in one
            // phase does not add to the next.
            EXPECT_NEAR(reversed, granted + 4.02f, 0.05f);
            EXPECT_NEAR(forward, reversed + 3.02f, 0.05f);
            EXPECT_FALSE(b->trafficStop);
        } else {
            EXPECT_LT(reversed, 0);
            EXPECT_TRUE(b->trafficStop);
            EXPECT_FLOAT_EQ(maxStood, 0);
        }
    }
}

TEST_F(TrafficMotorbikeTest, CollisionGrantsPermissionForThePlayerOrAfterFourSecondsStill) {
    struct Case {
        const char* tag;
        float timeStoped;
        bool granted;
    };
    // The player grants permission at once. For others the times of 3.5 and 4.5 s lie on either
    // side of the four-second limit.
    for (Case k : {Case{"Player", 0, true}, Case{"Untagged", 4.5f, true}, Case{"Untagged", 3.5f, false}}) {
        SCOPED_TRACE(testing::Message() << k.tag << " " << k.timeStoped);
        World::reset();
        // Stands 10 m to the side, so no real contact happens and the handler sees only the
        // collision built by hand.
        GameObject* other = box("Other", {10, 0.5f, 0}, {1, 1, 1}, k.tag);
        TrafficBike* b = parked_bike(nullptr);
        b->timeStoped = k.timeStoped;
        Collision c;
        // Only the collider is filled in; the tag has to be found through it.
        c.collider = other->GetComponent<BoxCollider>();
        b->OnCollisionEnter(c);
        EXPECT_EQ(b->canAvoidObstacle, k.granted);
    }
}

TEST_F(TrafficMotorbikeTest, TicksEveryTwoHundredthsOfASecondAtMostOncePerFrame) {
    // A bike standing still adds each tick's frame time to its standing time.
    struct Case {
        float dt;
        int frames;
        int ticks;
        float tolerance;  // small frames drift against the interval now and then
    };
    // Each run lasts 1 s. Frames of 0.01 s tick on every second one, giving 50, while frames of
    // 0.04 s give 25 and not 50, because a late tick is not made up.
    for (Case k : {Case{0.01f, 100, 50, 3}, Case{0.02f, 50, 50, 1}, Case{0.04f, 25, 25, 1}}) {
        SCOPED_TRACE(k.dt);
        World::reset();
        TrafficBike* b = parked_bike(loop({{0, 0, 0}, {0, 0, 100}}));
        frames(1, k.dt);  // starts; the first tick is due 0.02 s later
        b->timeStoped = 0;
        frames(k.frames, k.dt);
        // Each tick adds one frame time, so dividing by it counts the ticks: 25 ticks of 0.04 s
        // add up to 1 s, and 1 / 0.04 is 25.
        EXPECT_NEAR(b->timeStoped / k.dt, float(k.ticks), k.tolerance + 0.01f);
    }
}

TEST_F(TrafficMotorbikeTest, DisablingStopsTheBikeForGood) {
    TrafficBike* b = bike(loop({{0, 0, 0}, {0, 0, 200}}));
    frames(150);
    // The bike must be moving first, or the check for standing still at the end would prove
    // nothing.
    ASSERT_GT(b->speed, 10);
    b->enabled = false;
    EXPECT_FALSE(b->is_invoking());
    const int node = b->currentNode;
    // Enabling again must not bring the repeating MoveCar call back.
    b->enabled = true;
    // Six seconds for the bike to roll to rest.
    frames(300);
    EXPECT_FALSE(b->is_invoking("MoveCar"));
    EXPECT_EQ(b->currentNode, node);
    EXPECT_LT(b->gameObject()->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
}

TEST_F(TrafficMotorbikeTest, ALoopOfOneNodeCirclesIt) {
    // Node 1 does not exist: the bike heads for node 0 and reads its loop again each time it gets there.
    TrafficBike* b = parked_bike(loop({{0, 0, 30}}));
    // The first frame starts the bike and the following ones tick, so the target has time to fall
    // back from 1 to 0.
    frames(5);
    EXPECT_EQ(b->currentNode, 0);
    EXPECT_NEAR(b->distance, 30, 0.01f);
}

} // namespace
