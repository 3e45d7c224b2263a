// Wheel colliders: suspension at rest, drive and rpm, brakes, steering, sideways grip, ground hits, poses.
#include <algorithm>
#include <array>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {

// A 1200 kg box car on four wheels: front right, front left, back right, back left.
struct Car {
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};

    Vector3 forward() const { return body->transform()->forward(); }
    float speed() const { return Vector3::Dot(body->velocity(), forward()); }
    void drive(float torque) { for (auto* w : wheels) w->motorTorque = torque; }
    void brake(float torque) { for (auto* w : wheels) w->brakeTorque = torque; }
    void steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
};

struct WheelTest : PhysicsTest {
    static constexpr float kRadius = 0.35f;
    static constexpr float kTravel = 0.3f;
    static constexpr float kTopY = -0.3f;   // the wheels' suspension tops, in the car's space
    static constexpr float kRestY = 0.8f;   // the car's height at rest with the suspension half compressed

    static Car car(Vector3 pos, Quaternion rot = Quaternion::identity(), float mass = 1200) {
        GameObject* o = GameObject::Create("Car");
        o->transform()->set_position(pos);
        o->transform()->set_rotation(rot);
        o->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
        Car c;
        c.body = o->AddComponent<Rigidbody>();
        c.body->mass = mass;
        const Vector3 spots[4] = {{0.8f, kTopY, 1.4f}, {-0.8f, kTopY, 1.4f}, {0.8f, kTopY, -1.4f}, {-0.8f, kTopY, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create("Wheel" + std::to_string(i), o->transform());
            w->transform()->set_localPosition(spots[i]);
            w->transform()->set_localRotation(Quaternion::identity());
            c.wheels[i] = w->AddComponent<WheelCollider>();
            c.wheels[i]->radius = kRadius;
            c.wheels[i]->suspensionDistance = kTravel;
        }
        return c;
    }
    // A car that has settled on the ground and rolls forward at `v` with its wheels turning.
    static Car rolling(float v) {
        ground();
        Car c = car({0, kRestY, 0});
        steps(100);
        c.body->set_velocity({0, 0, v});
        steps(10);
        return c;
    }
    static float top_y(const WheelCollider& w) { return w.transform()->position().y; }
    static Vector3 pose(const WheelCollider& w) {
        Vector3 p;
        Quaternion r;
        w.GetWorldPose(p, r);
        return p;
    }
};

TEST_F(WheelTest, CarSettlesAtTheTargetPositionWithItsWeightShared) {
    struct Case {
        float spring, damper, target;
        float comZ;          // centre of mass ahead of the middle
        float frontShare;    // of the body's mass, per front wheel
    };
    for (Case k : {Case{35000, 4500, 0.5f, 0, 0.25f}, Case{25000, 1500, 0.5f, 0, 0.25f},
                   Case{60000, 6000, 0.3f, 0, 0.25f}, Case{15000, 2000, 0.8f, 0, 0.25f},
                   Case{35000, 4500, 0.5f, 0.7f, 0.375f}}) {
        SCOPED_TRACE(testing::Message() << k.spring << "/" << k.damper << " target " << k.target << " com " << k.comZ);
        World::reset();
        BoxCollider* g = ground();
        Car c = car({0, 1.0f, 0});
        c.body->centerOfMass = {0, 0, k.comZ};
        for (auto* w : c.wheels) w->suspensionSpring = {k.spring, k.damper, k.target};
        steps(300);
        EXPECT_NEAR(c.body->velocity().magnitude(), 0.0f, 0.01f);
        EXPECT_NEAR(Vector3::Angle(c.body->transform()->up(), Vector3::up()), 0.0f, 0.3f);
        for (int i = 0; i < 4; ++i) {
            const WheelCollider& w = *c.wheels[i];
            float share = (i < 2 ? k.frontShare : 0.5f - k.frontShare) * 1200;
            EXPECT_NEAR(w.sprungMass(), share, 1.0f);
            EXPECT_TRUE(w.isGrounded());
            EXPECT_NEAR(top_y(w) - pose(w).y, kTravel * (1 - k.target), 0.005f) << "wheel " << i;
            EXPECT_NEAR(pose(w).y, kRadius, 0.005f);
            WheelHit hit;
            ASSERT_TRUE(w.GetGroundHit(hit));
            EXPECT_EQ(hit.collider, g);
            EXPECT_NEAR(hit.force, share * 9.81f, share * 9.81f * 0.02f);
        }
    }
}

TEST_F(WheelTest, TwoWheelsInLineShareTheWeightByTheirLevers) {
    ground();
    GameObject* bike = GameObject::Create("Bike");
    bike->transform()->set_position({0, kRestY, 0});
    bike->AddComponent<BoxCollider>()->size = {0.4f, 0.6f, 2};
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->mass = 200;
    rb->centerOfMass = {0, 0, 0.35f};   // a quarter of the wheelbase ahead of the middle
    rb->constraints = RigidbodyConstraints::FreezeRotationZ;
    WheelCollider* wheels[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* o = GameObject::Create(i ? "Rear" : "Front", bike->transform());
        o->transform()->set_localPosition({0, kTopY, i ? -0.7f : 0.7f});
        wheels[i] = o->AddComponent<WheelCollider>();
        wheels[i]->radius = kRadius;
    }
    steps(300);
    EXPECT_NEAR(wheels[0]->sprungMass(), 150.0f, 0.5f);
    EXPECT_NEAR(wheels[1]->sprungMass(), 50.0f, 0.5f);
    EXPECT_NEAR(bike->transform()->position().y, kRestY, 0.005f);
    EXPECT_NEAR(Vector3::Angle(bike->transform()->up(), Vector3::up()), 0.0f, 0.3f);
}

TEST_F(WheelTest, MotorTorqueDrivesTheCarAndRpmFollowsTheGround) {
    ground();
    Car c = car({0, kRestY, 0});
    steps(100);
    const float torque = 300;
    c.drive(torque);
    steps(100);
    // Each wheel pushes torque / r; its own spin takes a share as if the car were a little heavier.
    const float inertia = 0.5f * 20 * kRadius * kRadius;
    const float accel = 4 * torque / kRadius / (1200 + 4 * inertia / (kRadius * kRadius));
    EXPECT_NEAR(c.speed(), accel * 2.0f, 0.25f);
    EXPECT_NEAR(c.body->velocity().x, 0.0f, 0.01f);
    for (auto* w : c.wheels) EXPECT_NEAR(w->rpm(), c.speed() / (2 * Mathf::PI * kRadius) * 60, 0.05f * w->rpm());
    c.drive(0);
    steps(20);
    float rolling = c.speed() / (2 * Mathf::PI * kRadius) * 60;
    for (auto* w : c.wheels) EXPECT_NEAR(w->rpm(), rolling, 0.01f * rolling);
}

TEST_F(WheelTest, BrakesStopTheCarAndNeverDriveItBack) {
    for (float v : {12.0f, -6.0f}) {
        SCOPED_TRACE(v);
        World::reset();
        Car c = rolling(v);
        c.brake(1500);
        const float sign = v > 0 ? 1.0f : -1.0f;
        const Vector3 start = c.body->position(), heading = c.forward() * sign;
        float furthest = 0;
        for (int i = 0; i < 300; ++i) {
            steps(1);
            // The body may rock on its springs as it stops; the wheels never turn back.
            float progress = Vector3::Dot(c.body->position() - start, heading);
            ASSERT_GT(progress, furthest - 0.02f) << "step " << i;
            furthest = std::max(furthest, progress);
            for (auto* w : c.wheels) ASSERT_GE(w->rpm() * sign, -0.05f) << "step " << i;
        }
        EXPECT_GT(furthest, v * v / (2 * 9.81f));   // no more than 1 g of braking
        EXPECT_NEAR(c.speed(), 0.0f, 0.01f);
        for (auto* w : c.wheels) EXPECT_NEAR(w->rpm(), 0.0f, 0.05f);
    }
}

TEST_F(WheelTest, BrakesHoldACarOnASlopeThatItRollsDownWithout) {
    // Standing still the tyres hold: a braked car does not creep down the slope, and a car parked across it
    // does not slide sideways.
    struct Case {
        float brake, heading;
        bool rolls;
    };
    for (Case k : {Case{0, 0, true}, Case{2000, 0, false}, Case{0, 90, false}, Case{2000, 90, false}}) {
        SCOPED_TRACE(testing::Message() << "brake " << k.brake << " heading " << k.heading);
        World::reset();
        Quaternion slope = Quaternion::Euler(8, 0, 0);   // downhill towards +z
        GameObject* hill = GameObject::Create("Hill");
        hill->transform()->set_rotation(slope);
        hill->AddComponent<BoxCollider>()->size = {40, 1, 60};
        Car c = car(slope * Vector3{0, 0.5f + kRestY, 0}, slope * Quaternion::Euler(0, k.heading, 0));
        c.brake(k.brake);
        steps(100);
        Vector3 before = c.body->position();
        steps(500);
        float moved = (c.body->position() - before).magnitude();
        if (k.rolls) EXPECT_GT(moved, 1.0f);
        else EXPECT_LT(moved, 0.002f);
    }
}

// A car waiting on its brakes with the throttle still on falls asleep like a parked one; a throttle stronger than
// the brake keeps it awake, and letting the brake go wakes it to drive off.
TEST_F(WheelTest, ACarHeldOnItsBrakesSleepsUntilTheThrottleWins) {
    struct Case {
        float motor, brake;
        bool sleeps;
    };
    for (Case k : {Case{0, 0, true}, Case{300, 1500, true}, Case{-300, 1500, true}, Case{300, 0, false},
                   Case{1500, 300, false}}) {
        SCOPED_TRACE(testing::Message() << "motor " << k.motor << " brake " << k.brake);
        World::reset();
        ground();
        Car c = car({0, kRestY, 0});
        c.drive(k.motor);
        c.brake(k.brake);
        steps(300);
        EXPECT_EQ(c.body->IsSleeping(), k.sleeps);
        if (!k.sleeps) continue;
        const Vector3 parked = c.body->position();
        steps(50);
        EXPECT_EQ(c.body->position(), parked);
        c.brake(0);
        c.drive(300);
        steps(50);
        EXPECT_FALSE(c.body->IsSleeping());
        EXPECT_GT(c.speed(), 0.5f);
    }
}

// A sleeping car keeps its wheels' last look at the ground only while nothing near their rays changes: the ground
// taken away, or a block raised under one wheel, wakes it.
TEST_F(WheelTest, ASleepingCarWakesWhenTheGroundUnderItsWheelsChanges) {
    for (bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "ground removed" : "block raised");
        World::reset();
        BoxCollider* floor = ground();
        Car c = car({0, kRestY, 0});
        // Below the road at first, under the front right wheel.
        BoxCollider* block = box("Block", {0.8f, -0.6f, 1.4f}, {0.5f, 1, 0.5f});
        Rigidbody* lift = body(block);
        lift->isKinematic = true;
        steps(300);
        ASSERT_TRUE(c.body->IsSleeping());
        steps(20);
        EXPECT_TRUE(c.body->IsSleeping());
        WheelHit hit;
        EXPECT_TRUE(c.wheels[0]->GetGroundHit(hit));
        if (remove) Destroy(floor->gameObject());
        else lift->MovePosition({0.8f, -0.4f, 1.4f});   // its top 10 cm above the road
        steps(2);
        EXPECT_FALSE(c.body->IsSleeping());
    }
}

TEST_F(WheelTest, PositiveSteerTurnsClockwiseSeenFromAbove) {
    for (float steer : {10.0f, -10.0f}) {
        SCOPED_TRACE(steer);
        World::reset();
        Car c = rolling(8);
        c.steer(steer);
        steps(60);
        float side = steer > 0 ? 1.0f : -1.0f;
        EXPECT_GT(c.forward().x * side, 0.3f);
        EXPECT_GT(c.body->position().x * side, 1.0f);
        EXPECT_GT(c.body->angularVelocity().y * side, 0.2f);
        EXPECT_NEAR(c.body->velocity().magnitude(), 8.0f, 1.0f);
    }
}

TEST_F(WheelTest, SidewaysPushIsResistedByTheSidewaysCurve) {
    // Sliding flat out sideways the tyres give the curve's asymptote (0.75) times stiffness, per unit of load.
    for (float stiffness : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(stiffness);
        World::reset();
        ground();
        Car c = car({0, kRestY, 0});
        for (auto* w : c.wheels) w->sidewaysFriction.stiffness = stiffness;
        steps(100);
        c.body->set_velocity({4, 0, 0});
        steps(1);
        WheelHit hit;
        ASSERT_TRUE(c.wheels[0]->GetGroundHit(hit));
        EXPECT_GT(hit.sidewaysSlip, 1.4f);   // nearly a right angle, to the right
        const float x0 = c.body->position().x, v0 = c.body->velocity().x;
        float furthest = 0;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            furthest = std::max(furthest, c.body->position().x - x0);
        }
        if (stiffness > 0) {
            float stop = v0 * v0 / (2 * 0.75f * stiffness * 9.81f);
            EXPECT_NEAR(furthest, stop, 0.1f * stop);
            EXPECT_NEAR(c.body->velocity().magnitude(), 0.0f, 0.02f);
        } else {
            EXPECT_NEAR(c.body->velocity().x, v0, 0.05f);
        }
        EXPECT_NEAR(c.body->velocity().z, 0.0f, 0.02f);
    }
}

TEST_F(WheelTest, GroundHitReportsTheColliderAxesAndSlips) {
    BoxCollider* g = ground();
    Car c = car({0, kRestY, 0}, Quaternion::Euler(0, 90, 0));
    steps(100);
    WheelHit hit;
    ASSERT_TRUE(c.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, g);
    Vector3 top = c.wheels[0]->transform()->position();
    EXPECT_NEAR((hit.point - Vector3{top.x, 0, top.z}).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(hit.normal, Vector3::up()), 0.0f, 0.1f);
    EXPECT_NEAR(Vector3::Angle(hit.forwardDir, Vector3::right()), 0.0f, 0.5f);     // the car faces +x
    EXPECT_NEAR(Vector3::Angle(hit.sidewaysDir, Vector3::back()), 0.0f, 0.5f);    // its right is -z
    EXPECT_NEAR(hit.forwardSlip, 0.0f, 0.01f);
    EXPECT_NEAR(hit.sidewaysSlip, 0.0f, 0.01f);

    // Wheelspin reads positive forward slip, locked wheels negative.
    c.drive(4000);
    steps(5);
    ASSERT_TRUE(c.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.5f);
    c.drive(0);
    steps(100);
    c.brake(20000);
    steps(3);
    ASSERT_TRUE(c.wheels[0]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, -0.5f);
    EXPECT_NEAR(c.wheels[0]->rpm(), 0.0f, 0.01f);
}

TEST_F(WheelTest, WorldPoseFollowsCompressionSteerAndSpin) {
    struct Case {
        float topY;      // the suspension top above the ground
        float centreY;   // where the wheel's centre must be
        bool grounded;
    };
    for (Case k : {Case{1.5f, 1.5f - kTravel, false}, Case{0.6f, kRadius, true}, Case{0.4f, kRadius, true},
                   Case{0.3f, 0.3f, true}}) {
        SCOPED_TRACE(k.topY);
        World::reset();
        ground();
        Car c = car({0, k.topY - kTopY, 0});
        c.body->isKinematic = true;
        steps(1);
        for (auto* w : c.wheels) {
            EXPECT_EQ(w->isGrounded(), k.grounded);
            EXPECT_NEAR(pose(*w).y, k.centreY, 1e-3f);
            Vector3 top = w->transform()->position();
            EXPECT_NEAR(pose(*w).x, top.x, 1e-4f);
            EXPECT_NEAR(pose(*w).z, top.z, 1e-4f);
        }
    }

    // Steering turns the wheel about its up; spin turns it about its axle, rolling the top forward.
    World::reset();
    Car c = car({0, 5, 0});
    c.body->isKinematic = true;
    WheelCollider& w = *c.wheels[0];
    w.steerAngle = 30;
    Vector3 p;
    Quaternion r;
    w.GetWorldPose(p, r);
    Vector3 axle = r * Vector3::right();
    EXPECT_NEAR(axle.x, std::cos(30 * Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(axle.z, -std::sin(30 * Mathf::Deg2Rad), 1e-4f);
    w.steerAngle = 0;
    w.motorTorque = 100;
    steps(1);
    EXPECT_GT(w.rpm(), 0.0f);
    w.GetWorldPose(p, r);
    EXPECT_GT((r * Vector3::up()).z, 0.0f);
    EXPECT_NEAR((r * Vector3::right()).x, 1.0f, 1e-4f);
}

// The pose is kept between asks: moving the car or changing the wheel's centre, travel or steer gives a new one.
TEST_F(WheelTest, WorldPoseFollowsEveryChangeBetweenAsks) {
    Car c = car({0, 5, 0});
    c.body->isKinematic = true;
    WheelCollider& w = *c.wheels[0];
    const Vector3 first = pose(w);
    EXPECT_EQ(pose(w), first);
    c.body->transform()->set_position({2, 5, 0});
    EXPECT_NEAR(pose(w).x - first.x, 2.0f, 1e-5f);
    w.center = {0, 0.1f, 0};
    EXPECT_NEAR(pose(w).y - first.y, 0.1f, 1e-5f);
    w.suspensionDistance = kTravel + 0.2f;
    EXPECT_NEAR(pose(w).y - first.y, -0.1f, 1e-5f);   // no step yet: the wheel hangs at full travel
    w.steerAngle = 90;
    Vector3 p;
    Quaternion r;
    w.GetWorldPose(p, r);
    EXPECT_NEAR((r * Vector3::right()).z, -1.0f, 1e-4f);
}

TEST_F(WheelTest, FullyCompressedWheelsHoldTheBodyUpUnderAnyLoad) {
    // Pressed down with several times its weight, the car sits on its bottomed springs: its wheel centres stay
    // at the suspension tops and the body stays clear of the ground.
    for (float load : {3.0f, 10.0f}) {
        SCOPED_TRACE(load);
        World::reset();
        ground();
        Car c = car({0, kRestY, 0});
        steps(50);
        float lowest = 1e9f;
        for (int i = 0; i < 150; ++i) {
            c.body->AddForce(Physics::gravity * (load * c.body->mass));
            steps(1);
            lowest = std::min(lowest, c.body->position().y);
        }
        const float bottomed = kRadius - kTopY;   // the body's height with every wheel at the end of its travel
        EXPECT_GT(lowest, bottomed - 0.05f) << "no more than a moment's overshoot as the travel runs out";
        EXPECT_NEAR(c.body->position().y, bottomed, 0.02f);
        EXPECT_NEAR(c.body->velocity().magnitude(), 0.0f, 0.05f);
        for (auto* w : c.wheels) EXPECT_NEAR(top_y(*w) - pose(*w).y, 0.0f, 1e-4f);
    }
}

TEST_F(WheelTest, AirborneWheelsSpinFreelyAndReportNoGround) {
    ground();
    Car c = car({0, 20, 0});
    c.body->useGravity = false;
    WheelCollider& w = *c.wheels[2];
    w.motorTorque = 50;
    steps(10);
    WheelHit hit;
    EXPECT_FALSE(w.isGrounded());
    EXPECT_FALSE(w.GetGroundHit(hit));
    const float inertia = 0.5f * 20 * kRadius * kRadius;
    float free = 50 * 0.2f / inertia * 60 / (2 * Mathf::PI);
    EXPECT_NEAR(w.rpm(), free, 0.05f * free);
    EXPECT_NEAR(c.body->velocity().magnitude(), 0.0f, 1e-4f);   // nothing to push against
    w.motorTorque = 0;
    float spinning = w.rpm();
    steps(50);
    EXPECT_LT(w.rpm(), spinning);
    EXPECT_GT(w.rpm(), 0.5f * spinning);   // only the light damping slows it
    w.brakeTorque = 50;
    steps(50);
    EXPECT_EQ(w.rpm(), 0.0f);
}

TEST_F(WheelTest, DisabledWheelsExertNothing) {
    ground();
    Car c = car({0, kRestY, 0});
    steps(100);
    std::array<float, 4> rpm;
    for (int i = 0; i < 4; ++i) {
        rpm[i] = c.wheels[i]->rpm();
        c.wheels[i]->motorTorque = 500;
        c.wheels[i]->enabled = false;
    }
    steps(10);
    EXPECT_NEAR(c.body->velocity().y, -9.81f * 0.2f, 0.05f);   // falling free
    EXPECT_NEAR(c.body->velocity().z, 0.0f, 1e-3f);
    WheelHit hit;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(c.wheels[i]->isGrounded());
        EXPECT_FALSE(c.wheels[i]->GetGroundHit(hit));
        EXPECT_EQ(c.wheels[i]->rpm(), rpm[i]);
    }
    steps(100);   // resting on its box
    for (auto* w : c.wheels) {
        w->motorTorque = 0;
        w->enabled = true;
    }
    steps(200);
    EXPECT_NEAR(c.body->position().y, kRestY, 0.01f);
}

TEST_F(WheelTest, WheelsStandOnlyOnSolidsTheirLayerMeets) {
    enum class Under { OwnSkirt, Trigger, IgnoredLayer };
    for (Under under : {Under::OwnSkirt, Under::Trigger, Under::IgnoredLayer}) {
        SCOPED_TRACE(int(under));
        World::reset();
        BoxCollider* g = ground();
        Car c = car({0, kRestY, 0});
        if (under == Under::OwnSkirt) {
            // The car's own collider around the wheels is not ground.
            box("Skirt", {0, kRestY - 0.5f, 0}, {2, 0.2f, 4.4f}, c.body->transform());
        } else if (under == Under::Trigger) {
            g->isTrigger = true;
        } else {
            g->gameObject()->layer = 8;
            for (auto* w : c.wheels) w->gameObject()->layer = 9;
            Physics::IgnoreLayerCollision(8, 9);
        }
        steps(100);
        bool stands = under == Under::OwnSkirt;
        for (auto* w : c.wheels) EXPECT_EQ(w->isGrounded(), stands);
        if (stands) EXPECT_NEAR(c.body->position().y, kRestY, 0.01f);
        else EXPECT_LT(c.body->position().y, 0.4f);   // down on its box, or through the trigger
    }
}

TEST_F(WheelTest, TheSameDriveGivesTheSameResult) {
    auto drive = [] {
        World::reset();
        ground();
        Car c = car({0, 1, 0});
        steps(50);
        c.drive(400);
        c.steer(15);
        steps(100);
        c.drive(0);
        c.brake(3000);
        steps(50);
        return std::pair{c.body->position(), c.wheels[0]->rpm()};
    };
    auto a = drive();
    auto b = drive();
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

// Wheels straight on the body take its axes; wheels one object further down work theirs out through the
// hierarchy. Both must drive alike, also after a wheel is moved on the car.
TEST_F(WheelTest, WheelsOnTheBodyDriveAsWheelsBelowAHolder) {
    auto drive = [](bool holder) {
        World::reset();
        ground();
        Car c = car({0, 1, 0}, Quaternion::Euler(0, 30, 0));
        if (holder) {
            GameObject* axles = GameObject::Create("Axles", c.body->transform());
            axles->transform()->set_localPosition({0, 0, 0});
            for (auto* w : c.wheels) w->transform()->SetParent(axles->transform());
        }
        steps(50);
        c.drive(400);
        c.steer(15);
        steps(60);
        for (int i : {2, 3}) {
            Transform* t = c.wheels[size_t(i)]->transform();
            t->set_localPosition(t->localPosition() + Vector3{0, -0.1f, 0});
        }
        steps(60);
        return std::pair{c.body->position(), c.body->transform()->rotation()};
    };
    auto [on_body, on_body_rot] = drive(false);
    auto [below, below_rot] = drive(true);
    EXPECT_GT((on_body - Vector3{0, 1, 0}).magnitude(), 2.0f);
    EXPECT_LT((on_body - below).magnitude(), 1e-3f);
    EXPECT_LT(Quaternion::Angle(on_body_rot, below_rot), 0.05f);
}

} // namespace physics_test
