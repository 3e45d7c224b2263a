// The traffic car's forward sensors (reach, brake demand, what is ahead, the status taken from it), the
// bearing of a point and the line of sight to a target.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/TrafficCar.h"

using namespace engine;

namespace {

using Status = TrafficCar::StatusCar;

// The sensor points sit just inside the front of the car's own box, so its rays leave it unseen.
constexpr float kSensorZ = 1.9f;

// No test here runs a world frame. Each builds its objects and calls the sensors or a helper
// directly, so speed, steer and status are what the test wrote until that call changes them.
struct TrafficSensing : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }

    static BoxCollider* box(const std::string& name, Vector3 pos, Vector3 size, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        // This is a world position even when a parent is given, so parts of a car or a target are
        // placed by where they end up.
        o->transform()->set_position(pos);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    // A traffic car at `pos` facing +z: a 2 x 1.5 x 4 box on a body, the two sensor points at its front.
    static TrafficCar* car(const std::string& name, Vector3 pos, float speed = 0, Status status = Status::transitingNormally) {
        GameObject* o = GameObject::Create(name);
        o->transform()->set_position(pos);
        // The body sits on the root while the collider is on a child, which lets the tests tell
        // whether the sensors report the car or only its box. Being kinematic, it stays put.
        o->AddComponent<Rigidbody>()->isKinematic = true;
        box("Body", pos + Vector3{0, 0.75f, 0}, {2, 1.5f, 4}, o->transform());
        auto* c = o->AddComponent<TrafficCar>();
        for (auto [child, x] : {std::pair{"RayC1", -0.8f}, std::pair{"RayC2", 0.8f}}) {
            GameObject* s = GameObject::Create(child, o->transform());
            // Local coordinates: the box ends 2 m ahead of the car's origin, so the points lie 0.1
            // m behind its front face.
            s->transform()->set_localPosition({x, 0.5f, kSensorZ});
            (x < 0 ? c->mRayC1 : c->mRayC2) = s->transform();
        }
        c->speed = speed;
        c->status = status;
        return c;
    }
    // An obstacle whose near face lies `d` metres ahead of the sensors of a car at the origin.
    static BoxCollider* ahead(const std::string& name, float d, float x = 0, Vector3 size = {3, 2, 1}) {
        // Half the depth is added to reach the middle of the box: for d = 3.9 and a depth of 1 the
        // middle is at 6.3 and the near face at 5.8, which is 3.9 m from the sensors.
        return box(name, {x, 1, kSensorZ + d + size.z / 2}, size);
    }
};

TEST_F(TrafficSensing, ReachAndBrakeDemandFollowSpeedAndDistance) {
    // The demand is 216 * speed / distance, so 36 km/h at 4 m gives 1944. Close up this does not
    // apply: 36 km/h at 0.5 m would give 15552, yet full brake of 20000 is expected.
    const struct { float speed, d, demand; } cases[] = {
        {2.9f, 3.9f, 216 * 2.9f / 3.9f},
        {2.9f, 4.1f, 0},  // 4 m reach below 3 km/h
        {3.0f, 4.1f, 216 * 3.0f / 4.1f},
        {3.0f, 5.9f, 216 * 3.0f / 5.9f},
        {3.0f, 6.1f, 0},  // 6 m from 3 km/h up
        {36, 4, 1944},
        {0, 0.5f, 20000},
        {36, 0.5f, 20000},
        {120, 0.9f, 20000},
        {0.4f, 3, 20000},  // standing: full brake at any distance
        {0.5f, 3, 216 * 0.5f / 3},
    };
    for (const auto& c : cases) {
        World::reset();
        TrafficCar* self = car("Self", {0, 0, 0}, c.speed);
        BoxCollider* wall = ahead("Wall", c.d);
        EXPECT_NEAR(self->FixedRaycasts(), c.demand, 0.05f) << c.speed << " km/h, " << c.d << " m";
        // Whatever is in reach asks for some brake, so a demand of 0 must go with nothing recorded
        // ahead.
        EXPECT_EQ(self->behind.get(), c.demand > 0 ? wall->transform() : nullptr) << c.speed << " km/h, " << c.d << " m";
    }
}

TEST_F(TrafficSensing, RaysLookWhereTheCarSteersAndTryBothSensorPoints) {
    // The distances of 3 m lie within the 6 m reach at 10 km/h, so a miss comes from the direction
    // of the rays and not from their length.
    const struct { float steer; const char* obstacle; float x, d; const char* seen; } cases[] = {
        {0, "Ahead", 0, 3, "Ahead"},
        {0, "Left", -0.8f, 3, "Left"},   // only the left point's ray meets it
        {0, "Right", 0.8f, 3, "Right"},  // only the right point's ray meets it
        {0, "Aside", 6, 1, nullptr},
        {90, "Ahead", 0, 3, nullptr},    // turned right, the rays pass it by
        {90, "Aside", 6, 1, "Aside"},
    };
    for (const auto& c : cases) {
        World::reset();
        TrafficCar* self = car("Self", {0, 0, 0}, 10);
        // At 90 degrees the rays run along +x. The box set aside is 1 m wide and centred at x =
        // 4.5, so its face at x = 4 is within reach of both points.
        self->steer = c.steer;
        // Narrow posts, so each sensor ray meets only the one in its line.
        if (std::string(c.obstacle) == "Aside") box("Aside", {4.5f, 1, kSensorZ}, {1, 2, 6});
        else ahead(c.obstacle, c.d, c.x, {0.4f, 2, 0.4f});
        self->FixedRaycasts();
        // May be null when nothing was met; the comparison then uses the word none, which keeps
        // failure messages readable.
        Transform* b = self->behind.get();
        EXPECT_EQ(b ? b->gameObject()->name : std::string("none"), c.seen ? c.seen : "none")
            << c.obstacle << " at steer " << c.steer;
    }
    World::reset();
    TrafficCar* self = car("Self", {0, 0, 0}, 10);
    self->steer = 25;
    self->FixedRaycasts();
    EXPECT_NEAR(self->mRayC1->localEulerAngles().y, 25, 1e-3f);
    // Only the heading follows the steering; the rays stay level.
    EXPECT_NEAR(self->mRayC2->localRotation().eulerAngles().x, 0, 1e-3f);
}

TEST_F(TrafficSensing, SensorsSeeOnlyTheSpawnersRayLayersAndReportTheStruckBody) {
    auto* traffic = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
    // The field is a bit mask: with only bit 9 set, colliders on other layers do not exist for the
    // sensors.
    traffic->rayCastLayer = 1 << 9;
    TrafficCar* self = car("Self", {0, 0, 0}, 10);
    self->tSystem = traffic;
    // Stands nearer than the object on layer 9, so it would be reported first if the mask were
    // ignored.
    ahead("Unseen", 2);
    GameObject* seen = GameObject::Create("Seen");
    seen->layer = 9;
    seen->transform()->set_position({0, 1, kSensorZ + 3.5f});
    seen->AddComponent<BoxCollider>();
    // The middle lies 3.5 m ahead and half of the 1 m box comes off, leaving 3 m: 216 * 10 / 3 is
    // 720.
    EXPECT_NEAR(self->FixedRaycasts(), 216 * 10 / 3.0f, 0.05f);
    EXPECT_EQ(self->behind.get(), seen->transform());

    // Another car is seen as its root, the object of its body, not as the collider's child.
    World::reset();
    self = car("Self", {0, 0, 0}, 10);
    // Its back is at z = 6, which is 4.1 m from the sensors and inside the reach at 10 km/h.
    TrafficCar* other = car("Other", {0, 0, 8});
    self->FixedRaycasts();
    EXPECT_EQ(self->behind.get(), other->transform());
}

TEST_F(TrafficSensing, AStoppedCarTakesItsStatusFromWhatIsAhead) {
    enum Ahead { StopLine, WaitingCar, SignalCar, MovingCar, BlockedCar, Parked };
    // Below 2 km/h a car counts as stopped and takes its status from what is ahead. A waiting car
    // or a signal queue hands on its own status, a moving or blocked car gives Undefined, and a
    // plain obstacle changes nothing.
    const struct { Status before; float speed; Ahead what; Status after; } cases[] = {
        {Status::transitingNormally, 1.9f, StopLine, Status::stoppedAtTrafficLights},
        {Status::transitingNormally, 2.0f, StopLine, Status::transitingNormally},  // still moving
        {Status::transitingNormally, 30, SignalCar, Status::transitingNormally},
        {Status::transitingNormally, 0, WaitingCar, Status::waitingForAnotherVehicleToPass},
        {Status::transitingNormally, 0, SignalCar, Status::stoppedAtTrafficLights},
        {Status::transitingNormally, 0, MovingCar, Status::Undefined},
        {Status::transitingNormally, 0, BlockedCar, Status::Undefined},
        {Status::transitingNormally, 0, Parked, Status::transitingNormally},
        {Status::bloked, 0, Parked, Status::bloked},
        {Status::bloked, 0, StopLine, Status::stoppedAtTrafficLights},
        {Status::crashed, 0, MovingCar, Status::Undefined},
        {Status::Undefined, 0, StopLine, Status::Undefined},  // these three hold until the car moves again
        {Status::waitingForAnotherVehicleToPass, 0, SignalCar, Status::waitingForAnotherVehicleToPass},
        {Status::stoppedAtTrafficLights, 0, WaitingCar, Status::stoppedAtTrafficLights},
    };
    for (const auto& c : cases) {
        World::reset();
        TrafficCar* self = car("Self", {0, 0, 0}, c.speed, c.before);
        switch (c.what) {
            case StopLine: ahead("Stop", 2)->gameObject()->tag = "Stop"; break;
            // At z = 6 the other car's back is 2.1 m from the sensors, within even the short reach
            // of a standing car.
            case WaitingCar: car("Other", {0, 0, 6}, 0, Status::waitingForAnotherVehicleToPass); break;
            case SignalCar: car("Other", {0, 0, 6}, 0, Status::stoppedAtTrafficLights); break;
            case MovingCar: car("Other", {0, 0, 6}, 20, Status::transitingNormally); break;
            case BlockedCar: car("Other", {0, 0, 6}, 0, Status::bloked); break;
            case Parked: ahead("Parked", 2); break;
        }
        self->FixedRaycasts();
        EXPECT_EQ(self->status, c.after) << "case " << (&c - cases);
    }
}

TEST_F(TrafficSensing, AQueueBehindASignalReportsTheSignalDownTheLine) {
    ahead("Stop", 1)->gameObject()->tag = "Stop";
    TrafficCar* first = car("First", {0, 0, 0});
    TrafficCar* second = car("Second", {0, 0, -5.5f});
    TrafficCar* third = car("Third", {0, 0, -11});
    // The order matters: each car copies the status of the one ahead, which must already be set.
    // From the back, the third would meet a car still transiting normally and become Undefined, a
    // status that then holds while it stands.
    for (TrafficCar* c : {first, second, third}) c->FixedRaycasts();
    for (TrafficCar* c : {first, second, third}) EXPECT_EQ(c->status, Status::stoppedAtTrafficLights) << c->gameObject()->name;
    EXPECT_EQ(third->behind.get(), second->transform());
}

TEST_F(TrafficSensing, BearingRunsClockwiseFromAheadInTheOriginsFrame) {
    GameObject* o = GameObject::Create("Origin");
    // The origin is moved here and turned next, so a bearing taken in world axes would come out 30
    // degrees off.
    o->transform()->set_position({10, 2, -4});
    o->transform()->set_rotation(Quaternion::Euler(0, 30, 0));
    const struct { Vector3 local; float bearing; } cases[] = {
        {{0, 0, 5}, 0},    {{3, 0, 0}, 90},  {{0, 0, -5}, 180}, {{-3, 0, 0}, 270},
        {{1, 0, 1}, 45},   {{-1, 0, 1}, 315}, {{-1, 0, -1}, 225}, {{2, 7, 2}, 45},  // height does not count
        {{0, 5, 0}, 0},    {{0, 0, 0}, 0},    // on the vertical axis
    };
    for (const auto& c : cases) {
        // The case is given in the origin's frame and turned into a world point, which the
        // function has to undo.
        const float a = TrafficCar::GetAngulo(*o->transform(), o->transform()->TransformPoint(c.local));
        EXPECT_NEAR(a, c.bearing, 1e-2f) << c.local;
        EXPECT_GE(a, 0);
        // The range leaves out 360 and has no negative values, so a point to the left reads 270
        // and not -90.
        EXPECT_LT(a, 360);
    }
}

TEST_F(TrafficSensing, LineOfSightIsHiddenOnlyByWhatIsNotPartOfTheTarget) {
    enum Between { Nothing, Wall, OwnPart, DeepPart, OtherObjectsPart };
    // What matters is whether the thing in between belongs to the target, at any depth, and not
    // whether it has a parent at all.
    const struct { Between between; bool targetIsChild; bool seen; } cases[] = {
        {Nothing, false, true}, {Wall, false, false}, {OwnPart, false, true}, {DeepPart, false, true},
        {OtherObjectsPart, false, false}, {OwnPart, true, true}, {Wall, true, false},
    };
    for (const auto& c : cases) {
        World::reset();
        // Some targets are themselves children of a holder, so the check has to stop at the target
        // and cannot rely on it being a root object.
        Transform* holder = c.targetIsChild ? GameObject::Create("Players")->transform() : nullptr;
        GameObject* target = GameObject::Create("Player", holder);
        target->transform()->set_position({0, 0, 10});
        box("Torso", {0, 1, 10}, {1, 2, 1}, target->transform());  // the target's own body
        switch (c.between) {
            case Nothing: break;
            case Wall: box("Wall", {0, 1, 5}, {4, 4, 0.5f}); break;
            case OwnPart: box("Shield", {0, 1, 8}, {1, 1, 0.2f}, target->transform()); break;
            case DeepPart: {
                BoxCollider* arm = box("Arm", {0, 1, 9}, {0.3f, 0.3f, 0.3f}, target->transform());
                // The hand hangs below the arm, two levels under the target, so looking only at
                // the direct parent of the struck collider would not be enough.
                box("Hand", {0, 1, 7}, {0.5f, 0.5f, 0.5f}, arm->transform());
                break;
            }
            case OtherObjectsPart: {
                GameObject* tree = GameObject::Create("Tree");
                // It has a parent like the target's own parts, but that parent is the tree, so it
                // must hide the target.
                box("Branch", {0, 1, 6}, {1, 1, 1}, tree->transform());
                break;
            }
        }
        EXPECT_EQ(TrafficCar::InTheFieldOfVision({0, 0, 0}, *target->transform()), c.seen) << "case " << (&c - cases);
    }
}

} // namespace
