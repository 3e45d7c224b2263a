// The motorbike controller on the player's bike template: brakes and lamp, the reversing latch, nitro, the
// wheelie and its front-wheel contact, the lean and the upright body, flying, leaving the bike, and hits. Where a
// case needs an exact speed the body's velocity is held and one physics step of the controller runs on it.
#include <gtest/gtest.h>

#include <cmath>

#include "content/BikeBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/BikeControl_Bike.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/WheelSkidmarks.h"

using namespace engine;

namespace {

// Exercises the motorbike controller on a fresh world with flat ground for each test. bike()
// places the player's template, hands it to the rider and runs one frame. From there a test calls
// the controller's FixedUpdate through step(), calls Update directly or runs whole world frames,
// depending on whether it needs a held speed, the visual body or real physics. Pedals, steering
// and nitro go in through GameControl's static fields, which outlive a test and are therefore
// cleared at both ends. Many cases also write controller fields such as speed, Wheelie or once by
// hand, so what an earlier case left there must be overwritten.
struct BikeControlTest : ::testing::Test {
    GameControl* gc = nullptr;

    void SetUp() override {
        World::reset();
        Input::Reset();
        GameControl::ResetInputs();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 thick and centred at -0.5, so its top face lies at y = 0 and heights in the
        // tests read as heights above the road.
        ground->transform()->set_position({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        gc = GameObject::Create("GameControl")->AddComponent<GameControl>();
        gc->controlMode = ControlMode::touch;
        // The clock is static too. Tests that call Update or FixedUpdate directly get no world
        // frame to set it, so it starts from known values here.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::timeSinceLevelLoad = 0;
    }
    void TearDown() override {
        GameControl::ResetInputs();
        World::reset();
        Input::Reset();
    }

    // The player's motorbike, settled on its wheels and handed to the rider.
    static BikeControl_Bike* bike(Vector3 at = {0, 0.05f, 0}) {
        GameObject* o = Instantiate(content::motorbike_template(), at, Quaternion::identity());
        auto* bc = o->GetComponent<BikeControl_Bike>();
        bc->SetVehicle_Player(true);
        World::get().frame(0.02f);
        return bc;
    }
    // One physics step of the controller with the body held at `speed` (game units) along its forward axis.
    static void step(BikeControl_Bike* bc, float speed, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // Game units are 2.7 times the body's velocity: a speed of 27 is written as 10 along
            // z. It is written again before every step, so that a run of many steps stays at the
            // one speed.
            bc->myRigidbody->set_velocity(Vector3{0, 0, speed / 2.7f});
            Time::deltaTime = Time::fixedDeltaTime;
            bc->FixedUpdate();
        }
    }
    // Index 0 is the front wheel, which steers, and index 1 the rear wheel, which drives.
    static WheelCollider* wheel(BikeControl_Bike* bc, size_t i) { return bc->wheels[i].collider.get(); }
    static Light* lamp(BikeControl_Bike* bc) { return bc->bikeLights.brakeLights[0].get(); }
};

TEST_F(BikeControlTest, TemplateStandsOnTwoWheelsWithTheRearDriving) {
    BikeControl_Bike* bc = bike();
    ASSERT_TRUE(wheel(bc, 0) && wheel(bc, 1));
    EXPECT_FALSE(bc->wheels[0].drive);
    EXPECT_TRUE(bc->wheels[1].drive);
    EXPECT_FLOAT_EQ(bc->wheels[0].maxSteer, 30);
    EXPECT_FLOAT_EQ(bc->wheels[1].maxSteer, 0);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(wheel(bc, i)->transform()->localPosition().x, 0);
        EXPECT_FLOAT_EQ(wheel(bc, i)->suspensionSpring.spring, 35000);
        EXPECT_FLOAT_EQ(wheel(bc, i)->suspensionSpring.damper, 4000);
        EXPECT_NE(wheel(bc, i)->gameObject()->GetComponent<WheelSkidmarks>(), nullptr);
    }
    EXPECT_EQ(bc->transform()->GetChild(0)->gameObject()->name, "CameraPivot");
    EXPECT_FALSE(bc->NeutralGear);
    // Parked, it stands on its springs within their travel and stays upright.
    bc->SetVehicle_Player(false);
    // A hundred frames of 0.02 are two seconds, time for the springs to settle before the height
    // and tilt are read.
    for (int i = 0; i < 100; ++i) World::get().frame(0.02f);
    EXPECT_GT(bc->transform()->position().y, -0.2f);
    EXPECT_LT(bc->transform()->position().y, 0.15f);
    EXPECT_GT(bc->transform()->up().y, 0.99f);
}

TEST_F(BikeControlTest, GettingOnBrakesBothWheelsAndTheHandBrakeKeepsTheLampDark) {
    BikeControl_Bike* bc = bike();
    // While the rider gets on the inputs are cleared and the rolling brake holds both wheels.
    bc->AIVScript->vehicleStatus = VehicleStatus::EmptyOn;
    // Full throttle is asked for on purpose: accel must still read 0 below, which shows that the
    // input is dropped and not merely absent.
    GameControl::accelFwd = 1;
    step(bc, 0);
    EXPECT_FLOAT_EQ(bc->accel, 0);
    EXPECT_FLOAT_EQ(wheel(bc, 0)->brakeTorque, 3000);
    EXPECT_FLOAT_EQ(wheel(bc, 1)->brakeTorque, 3000);

    bc->AIVScript->vehicleStatus = VehicleStatus::Player;
    GameControl::accelFwd = 0;
    struct Case {
        float speed;
        bool handBrake;
        float accel;
        bool lit;
    };
    // Only the back pedal or a near stop lights the lamp; the hand brake brakes without it.
    for (const Case& c : {Case{30, true, 0, false}, Case{1, true, 0, false}, Case{0.5f, true, 0, true},
                          Case{0.5f, false, 0, true}, Case{30, false, -1, true}, Case{30, false, 0, false}}) {
        // The lamp fades over many steps, so light left by a lit case would make the next dark one
        // fail. Each case starts from zero.
        lamp(bc)->intensity = 0;
        GameControl::brake = c.handBrake;
        GameControl::accelBack = c.accel;
        step(bc, c.speed);
        EXPECT_EQ(lamp(bc)->intensity > 0, c.lit) << c.speed << " " << c.handBrake;
        EXPECT_EQ(lamp(bc)->enabled, c.lit) << c.speed << " " << c.handBrake;
        if (c.handBrake) {
            EXPECT_FLOAT_EQ(wheel(bc, 0)->brakeTorque, 8000);
            EXPECT_FLOAT_EQ(wheel(bc, 1)->brakeTorque, 8000);
            // The hand brake raises slip to 3, and the rear tyre's forward stiffness is the bike's
            // setting divided by that slip, a third of its normal grip.
            EXPECT_FLOAT_EQ(bc->slip, 3);
            EXPECT_FLOAT_EQ(wheel(bc, 1)->forwardFriction.stiffness, bc->bikeSetting.stiffness / 3);
        }
    }
}

TEST_F(BikeControlTest, BrakeLampFadesOutCompletely) {
    BikeControl_Bike* bc = bike();
    lamp(bc)->intensity = 4;
    lamp(bc)->enabled = true;
    int steps = 0;
    // The limit of 1000 steps ends the loop if the lamp never goes out; the checks below then fail
    // instead of the test hanging.
    while (lamp(bc)->enabled && steps < 1000) {
        step(bc, 30);
        ++steps;
    }
    // Compared exactly, not nearly: a plain decay would only approach zero, so the fade has to end
    // by setting the intensity to 0 and switching the light off.
    EXPECT_EQ(lamp(bc)->intensity, 0.0f);
    EXPECT_FALSE(lamp(bc)->enabled);
    // 4 × 0.9^n falls below a thousandth after 79 steps.
    EXPECT_EQ(steps, 79);
}

TEST_F(BikeControlTest, BackPedalShiftsIntoReverseOnlyBelowOneAndTheLatchDrivesBackwards) {
    BikeControl_Bike* bc = bike();
    bc->currentGear = 1;
    GameControl::accelBack = -1;
    struct Case {
        float speed;
        int gear;
    };
    // The order matters, since all three run on one bike and the shift to gear 0 is the state the
    // rest of the test builds on. A speed of exactly 1 still keeps first gear; 0.99 is the first
    // to let reverse in.
    for (const Case& c : {Case{4, 1}, Case{1, 1}, Case{0.99f, 0}}) {
        step(bc, c.speed);
        EXPECT_EQ(bc->currentGear, c.gear) << c.speed;
    }
    EXPECT_TRUE(bc->Backward);
    // In reverse the back pedal is turned into throttle, so the gear's negative ratio drives the bike back.
    Time::timeSinceLevelLoad = 5;
    // Ten steps with the back pedal still held show that reverse holds: the pedal, now read as
    // throttle, must not shift the bike up out of gear 0.
    step(bc, 0.5f, 10);
    EXPECT_FLOAT_EQ(bc->accel, 1);
    EXPECT_LT(wheel(bc, 1)->motorTorque, 0);
    EXPECT_EQ(bc->currentGear, 0);
}

TEST_F(BikeControlTest, NitroBurnsTwentyPerSecondForFiveSecondsAtAnySteer) {
    struct Case {
        float steer;
        bool hasNitro;
    };
    // Full steer either way and a bike with hasNitro false must all give the same figures, so
    // neither the steering nor that flag changes the burn.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{-1, false}}) {
        World::reset();
        // SetUp is run again by hand to give each case a new ground, GameControl and cleared
        // inputs, since a used tank or a held pedal would carry over.
        SetUp();
        BikeControl_Bike* bc = bike();
        bc->AIVScript->hasNitro = c.hasNitro;
        bc->currentGear = 3;
        bc->shifmotor = true;
        bc->shiftDelay = 1e9f;   // hold the gear
        GameControl::accelFwd = 1;
        GameControl::steerAmount = c.steer;
        // Written to the controller as well as to the input, so the case has full steer from the
        // start, however quickly the controller follows the input.
        bc->steer = c.steer;
        GameControl::shift = true;
        // Fifty steps of 0.02 are one second: 100 - 20 = 80.
        step(bc, 100, 50);
        EXPECT_TRUE(bc->shifting) << c.steer;
        EXPECT_NEAR(bc->powerShift, 80, 1e-3f) << c.steer;
        EXPECT_FLOAT_EQ(bc->curTorque, bc->bikeSetting.shiftPower) << c.steer;
        // That makes 249 steps in all, 249 × 0.4 = 99.6 burnt, so about 0.4 is left and the nitro
        // still pushes.
        step(bc, 100, 199);
        EXPECT_TRUE(bc->shifting) << c.steer;
        EXPECT_GT(bc->powerShift, 0) << c.steer;
        // Step 250 brings the tank to about zero, where rounding may leave a trace; step 251 is
        // past the end in either case. Running dry also drops shifmotor.
        step(bc, 100, 2);
        EXPECT_FLOAT_EQ(bc->powerShift, 0) << c.steer;
        EXPECT_FALSE(bc->shifmotor) << c.steer;
        // Spent: it refills at 10 per second.
        step(bc, 100, 50);
        EXPECT_FALSE(bc->shifting) << c.steer;
        EXPECT_NEAR(bc->powerShift, 10, 1e-3f) << c.steer;
    }
}

TEST_F(BikeControlTest, WheelieGrowsWithNitroAndSettlesWithoutIt) {
    BikeControl_Bike* bc = bike();
    Time::deltaTime = 0.02f;
    bc->shifting = true;
    struct Case {
        float speed;
        float before;
        float after;
    };
    // At 100 it grows 15 degrees a second; the clamp comes before the growth, so it may pass 40 for a frame.
    for (const Case& c : {Case{100, 0, 0.3f}, Case{50, 10, 10.6f}, Case{100, 40, 40.3f}, Case{100, 45, 40.3f}}) {
        bc->speed = c.speed;
        bc->Wheelie = c.before;
        bc->Update();
        EXPECT_NEAR(bc->Wheelie, c.after, 1e-4f) << c.before;
    }
    bc->shifting = false;
    bc->Wheelie = 10;
    bc->Update();
    // Without nitro it falls by 78 degrees a second at this speed of 100, left over from the last
    // case: 1.56 in one frame, so 10 becomes 8.44.
    EXPECT_NEAR(bc->Wheelie, 10 - 78 * 0.02f, 1e-4f);
    // The visual body shows it nose up.
    const Vector3 nose = bc->bikeSetting.MainBody->forward();
    EXPECT_GT(nose.y, 0);
}

TEST_F(BikeControlTest, FrontContactIsIgnoredWhileTheFrontIsUp) {
    BikeControl_Bike* bc = bike();
    // The wheels report contact only after the world has run, and step() keeps what they report.
    // These frames put both on the ground, so that the difference below comes from Wheelie alone.
    for (int i = 0; i < 20; ++i) World::get().frame(0.02f);
    ASSERT_TRUE(wheel(bc, 0)->isGrounded() && wheel(bc, 1)->isGrounded());
    auto* frontMarks = wheel(bc, 0)->gameObject()->GetComponent<WheelSkidmarks>();
    auto* rearMarks = wheel(bc, 1)->gameObject()->GetComponent<WheelSkidmarks>();
    bc->Wheelie = 5;
    // step() does not call Update, so the Wheelie of 5 is still there when FixedUpdate decides
    // whether the front wheel counts.
    step(bc, 30);
    EXPECT_FALSE(frontMarks->enabled);
    EXPECT_TRUE(rearMarks->enabled);
    EXPECT_TRUE(bc->grounded);   // the rear wheel's contact is the last word
    // On the ground the angular drag is 10; the flying case expects 1.
    EXPECT_FLOAT_EQ(bc->myRigidbody->angularDrag, 10);
    bc->Wheelie = 0;
    step(bc, 30);
    EXPECT_TRUE(frontMarks->enabled);
}

TEST_F(BikeControlTest, LeansFortyFiveDegreesIntoTheTurnAboveOneHundred) {
    BikeControl_Bike* bc = bike();
    struct Case {
        float steer;
        float speed;
        float lean;
    };
    // The lean is -45 × steer × speed / 100, with the speed's share held at 1 from 100 up: steer 1
    // at 50 gives -22.5, and 150 leans no further than 100.
    for (const Case& c : {Case{1, 150, -45}, Case{-1, 100, 45}, Case{1, 50, -22.5f}, Case{0, 150, 0}}) {
        bc->steer = c.steer;
        bc->speed = c.speed;
        // The smoothed steer and the lean are cleared so that each case approaches its angle from
        // upright, not from the last case's lean.
        bc->steer2 = 0;
        bc->MotorRotation = 0;
        // The lean follows its target gradually; 300 updates of 0.02 give it six seconds to come
        // within a hundredth of a degree.
        for (int i = 0; i < 300; ++i) {
            Time::deltaTime = 0.02f;
            bc->Update();
        }
        EXPECT_NEAR(bc->MotorRotation, c.lean, 1e-2f) << c.steer << " " << c.speed;
        // Steering right rolls the visual body's top to the right.
        const Vector3 up = bc->bikeSetting.MainBody->up();
        EXPECT_NEAR(up.x, std::sin(-c.lean * Mathf::Deg2Rad), 1e-3f) << c.steer << " " << c.speed;
    }
}

TEST_F(BikeControlTest, BodyIsRolledBackUprightOrKeptUpsideDown) {
    struct Case {
        float roll;
        float flip;
        float after;
    };
    // Rolls of 30 and -60 are brought back to 0, while 150 and 180 are taken as lying on the roof
    // and go to 180.
    for (const Case& c : {Case{30, 0, 0}, Case{-60, 0, 0}, Case{150, 180, 180}, Case{180, 180, 180}}) {
        World::reset();
        SetUp();
        // High up and without gravity nothing touches the body, so the roll read afterwards is the
        // controller's work alone.
        BikeControl_Bike* bc = bike({0, 20, 0});
        bc->myRigidbody->useGravity = false;
        bc->transform()->set_rotation(Quaternion::Euler(0, 0, c.roll));
        // Update chooses the target in flipRotate; the world frame that follows turns the body to
        // it.
        bc->Update();
        EXPECT_FLOAT_EQ(bc->flipRotate, c.flip) << c.roll;
        World::get().frame(0.02f);
        const float roll = bc->transform()->eulerAngles().z;
        // DeltaAngle compares around the circle, so a roll of 359.9 counts as 0.1 from upright
        // instead of 359.9.
        EXPECT_NEAR(Mathf::DeltaAngle(roll, c.after), 0, 0.5f) << c.roll;
    }
}

TEST_F(BikeControlTest, FlyingMovesTheMassUpAndPullsTheBikeDown) {
    BikeControl_Bike* bc = bike({0, 50, 0});
    bc->myRigidbody->useGravity = false;
    bc->myRigidbody->set_velocity({});
    World::get().frame(0.02f);
    EXPECT_FALSE(bc->grounded);
    EXPECT_EQ(bc->myRigidbody->centerOfMass, (Vector3{0, 0.2f, 0}));
    EXPECT_FLOAT_EQ(bc->myRigidbody->angularDrag, 1);
    // Two pulls of 10000 in each step, nothing else on the body.
    const float before = bc->myRigidbody->velocity().y;
    // The velocity change of this one frame is measured, not the velocity, because the frame
    // before has already pulled the bike down.
    World::get().frame(0.02f);
    const float expected = -2 * 10000 / bc->myRigidbody->mass * 0.02f;
    // The 5% margin leaves room for small losses such as damping on the body.
    EXPECT_NEAR(bc->myRigidbody->velocity().y - before, expected, std::abs(expected) * 0.05f);
    // In crash mode the mass is centred and the body free to roll.
    bc->crash = true;
    step(bc, 0);
    EXPECT_EQ(bc->myRigidbody->constraints, RigidbodyConstraints::None);
}

TEST_F(BikeControlTest, CrashModeSwapsToTheWheelMeshColliders) {
    BikeControl_Bike* bc = bike();
    // The crash colliders sit on the visible wheel objects, apart from the objects that carry the
    // wheel colliders.
    auto mesh_collider = [&](size_t i) { return bc->wheels[i].wheel->gameObject()->GetComponent<Collider>(); };
    bc->CrashBike();
    EXPECT_FALSE(wheel(bc, 0)->enabled);
    EXPECT_TRUE(mesh_collider(1)->enabled);
    // Not in crash mode the next step undoes it.
    step(bc, 0);
    EXPECT_TRUE(wheel(bc, 0)->enabled);
    EXPECT_FALSE(mesh_collider(1)->enabled);
    bc->crash = true;
    step(bc, 0);
    EXPECT_FALSE(wheel(bc, 1)->enabled);
    EXPECT_TRUE(mesh_collider(0)->enabled);
    bc->Update();
    EXPECT_EQ(bc->Wheelie, 0);
    EXPECT_TRUE(bc->bikeSetting.MainBody->localRotation() == Quaternion::identity());
}

TEST_F(BikeControlTest, LeavingTheBikeCutsTheRearWheelsPushWithoutBraking) {
    BikeControl_Bike* bc = bike();
    // The torque is planted by hand, so that the zero below can come only from leaving the bike.
    wheel(bc, 1)->motorTorque = 5000;
    wheel(bc, 1)->brakeTorque = 0;
    bc->SetVehicle_Player(false);
    EXPECT_FLOAT_EQ(wheel(bc, 1)->motorTorque, 0);
    EXPECT_FLOAT_EQ(wheel(bc, 1)->brakeTorque, 0);
    EXPECT_EQ(bc->AIVScript->vehicleStatus, VehicleStatus::EmptyOff);
    EXPECT_FALSE(bc->enabled);
    EXPECT_TRUE(bc->Engine_AudioSource->mute);
}

TEST_F(BikeControlTest, HitsAboveSeventyEndTheRideUnlessBrakingHardIntoTheTurn) {
    BikeControl_Bike* bc = bike();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->set_position({0, 1, 10});
    auto* wallBox = wall->AddComponent<BoxCollider>();
    GameObject* rider = GameObject::Create("Rider");
    // The tag, not the shape, sets this box apart from the wall: a hit on it at 90 costs nothing.
    rider->tag = "Player";
    auto* riderBox = rider->AddComponent<BoxCollider>();
    struct Case {
        Collider* with;
        float speed;
        bool brake;
        float accel;
        float steer;
        float health;
        bool crashed;
    };
    // Above 40 a hit costs 10 health, above 70 it also crashes the bike; exactly 40 and exactly 70
    // stay on the lower side. The crash, though not the loss of health, is spared when the steer
    // is at least 0.9 to either side and the rider uses the hand brake or a back pedal of at least
    // 0.9. Each 0.89 case fails one of the two conditions.
    const Case cases[] = {
        {wallBox, 40, false, 1, 0, 100, false},   {wallBox, 40.01f, false, 1, 0, 90, false},
        {wallBox, 70, false, 1, 0, 90, false},    {wallBox, 70.01f, false, 1, 0, 90, true},
        {wallBox, 90, true, 0, 0.9f, 90, false},  {wallBox, 90, false, -0.9f, -0.9f, 90, false},
        {wallBox, 90, true, 0, 0.89f, 90, true},  {wallBox, 90, false, -0.89f, 1, 90, true},
        {riderBox, 90, false, 1, 0, 100, false},
    };
    for (const Case& c : cases) {
        // A hit uses up once, so it is armed again for each case; otherwise every case after the
        // first damaging one would be ignored.
        bc->once = true;
        bc->AIVScript->currentHealth = 100;
        bc->AIVScript->vehicle_Crashed = false;
        bc->speed = c.speed;
        bc->brake = c.brake;
        bc->accel = c.accel;
        bc->steer = c.steer;
        Collision hit;
        hit.collider = c.with;
        hit.contacts.push_back({{0, 1, 9}, {0, 0, -1}, 0, nullptr, c.with});
        bc->OnCollisionEnter(hit);
        EXPECT_FLOAT_EQ(bc->AIVScript->currentHealth, c.health) << c.speed << " " << c.steer;
        EXPECT_EQ(bc->AIVScript->vehicle_Crashed, c.crashed) << c.speed << " " << c.steer;
    }
    // One heavy hit per cool-down.
    bc->once = true;
    bc->AIVScript->currentHealth = 100;
    bc->speed = 50;
    Collision hit;
    hit.collider = wallBox;
    bc->OnCollisionEnter(hit);
    // The second hit finds once used up and costs nothing: 90, not 80. Neither of these hits has
    // contacts, so the handler has to cope with an empty list.
    bc->OnCollisionEnter(hit);
    EXPECT_FLOAT_EQ(bc->AIVScript->currentHealth, 90);
}

} // namespace
