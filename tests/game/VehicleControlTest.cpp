// The car controller on the player's car templates: gearbox, reversing latch and lights, steering ramps, nitro,
// the engine-speed cap, slip and grip, parking, and contacts. Where a case needs an exact speed the body's
// velocity is held and one physics step of the controller runs on it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/CarBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace {

// Indices into content::car_templates(), passed to car(). The nitro tests rely on the difference
// between the two: the car at 0 has no nitro, and the one at 1 has it.
constexpr int kCoupe = 0, kSports = 1;

// Drives the controller directly: a test creates a car, sets the static inputs of GameControl, and
// calls step(), which runs FixedUpdate by hand, so the result depends only on the speed, the
// inputs and the fields the test has set. Tests that need key handling, timers or real physics
// call World::frame instead. The inputs, the world and the clock are shared by the whole process,
// so SetUp resets them all, and TearDown leaves no pressed pedal for the next test.
struct VehicleControlTest : ::testing::Test {
    GameControl* gc = nullptr;

    void SetUp() override {
        World::reset();
        Input::Reset();
        GameControl::ResetInputs();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->set_position({0, -0.5f, 0});
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, just under the 0.05 at
        // which cars are placed.
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        gc = GameObject::Create("GameControl")->AddComponent<GameControl>();
        gc->controlMode = ControlMode::touch;
        Time::deltaTime = Time::fixedDeltaTime;
        // Shift delays are stored as absolute times on this clock, so it must start from a known
        // value.
        Time::timeSinceLevelLoad = 0;
    }
    void TearDown() override {
        GameControl::ResetInputs();
        World::reset();
        Input::Reset();
    }

    // A car of the table, handed to the player.
    static VehicleControl* car(int index, Vector3 at = {0, 0.05f, 0}) {
        GameObject* o = Instantiate(content::car_templates()[size_t(index)], at, Quaternion::identity());
        auto* vc = o->GetComponent<VehicleControl>();
        vc->SetVehicle_Player(true);
        return vc;
    }
    // One physics step of the controller with the body held at `speed` (game units) along its forward axis.
    static void step(VehicleControl* vc, float speed, int times = 1) {
        // The velocity is set again before each step, so the forces of one step can't change the
        // speed the next one sees. The controller's speed is 2.7 times the body's velocity: for a
        // speed of 30 the body gets about 11.1.
        for (int i = 0; i < times; ++i) {
            vc->myRigidbody->set_velocity(Vector3{0, 0, speed / 2.7f});
            Time::deltaTime = Time::fixedDeltaTime;
            vc->FixedUpdate();
        }
    }
    // Gear 0 has two meanings in the manual box: with `neutral` true it is neutral, with it false
    // it is reverse. Writing the fields directly also skips the shift delay that ShiftUp would
    // start.
    static void manual(VehicleControl* vc, int gear, bool neutral) {
        vc->carSetting.automaticGear = false;
        vc->currentGear = gear;
        vc->NeutralGear = neutral;
    }
};

// The first shift comes from the controller itself, on the throttle at standstill. The rows then
// run in sequence on one car, each starting from the gear and delay the row before has left.
TEST_F(VehicleControlTest, AutomaticBoxTakesFirstFromStandstillAndKeepsItsDelays) {
    VehicleControl* vc = car(kCoupe);
    ASSERT_FALSE(vc->NeutralGear);
    ASSERT_EQ(vc->currentGear, 0);
    GameControl::accelFwd = 1;
    step(vc, 0);
    EXPECT_EQ(vc->currentGear, 1);
    // An absolute time, not a duration: the shift happened at 0, so the next one is allowed from
    // 1.
    EXPECT_FLOAT_EQ(vc->shiftDelay, 1);

    // The limit itself is allowed: the up-shift at 1.0 passes and moves the limit to 2.0, which
    // refuses the down-shift at 1.5. The down-shift at 2.0 passes and sets 2.1, so 2.05 is refused
    // and 2.1 passes.
    struct Case {
        float now;
        bool up;
        int gear;
    };
    // After the up-shift at 0: up-shifts wait 1 s, a down-shift sets only 0.1 s.
    const Case cases[] = {{0.5f, true, 1}, {0.99f, true, 1}, {1.0f, true, 2}, {1.5f, false, 2},
                          {2.0f, false, 1}, {2.05f, false, 1}, {2.1f, false, 0}, {2.15f, false, 0}};
    for (const Case& c : cases) {
        Time::timeSinceLevelLoad = c.now;
        c.up ? vc->ShiftUp() : vc->ShiftDown();
        EXPECT_EQ(vc->currentGear, c.gear) << c.now;
    }
}

// Walks the whole range and pushes past both ends: a second down-shift in reverse and an up-shift
// in fifth change nothing. Neutral is a stop of its own in both directions, between reverse and
// first.
TEST_F(VehicleControlTest, ManualBoxRunsReverseNeutralOneToFive) {
    VehicleControl* vc = car(kCoupe);
    manual(vc, 0, true);
    struct Case {
        bool up;
        int gear;
        bool neutral;
    };
    const Case cases[] = {{false, 0, false}, {false, 0, false}, {true, 0, true}, {true, 1, false},
                          {true, 2, false},  {true, 3, false},  {true, 4, false}, {true, 5, false},
                          {true, 5, false},  {false, 4, false}, {false, 3, false}, {false, 2, false},
                          {false, 1, false}, {false, 0, true}};
    float now = 0;
    for (const Case& c : cases) {
        // Two seconds between shifts is more than the 1 s up-shift delay, so a gear that stays put
        // is at the end of the range and not held by the delay.
        now += 2;
        Time::timeSinceLevelLoad = now;
        c.up ? vc->ShiftUp() : vc->ShiftDown();
        EXPECT_EQ(vc->currentGear, c.gear) << now;
        EXPECT_EQ(vc->NeutralGear, c.neutral) << now;
    }
}

TEST_F(VehicleControlTest, PageKeysShiftTheManualBoxOncePerPress) {
    VehicleControl* vc = car(kCoupe);
    manual(vc, 0, true);
    // Posts the key before BeginFrame and its release before the next one, so the press lasts a
    // single frame. The 60 frames after it take 1.2 s, longer than the 1 s delay; without them the
    // second PageUp would be refused.
    auto press = [](const char* key) {
        Input::PostKey(key, true);
        Input::BeginFrame();
        World::get().frame(0.02f);
        Input::PostKey(key, false);
        for (int i = 0; i < 60; ++i) {   // past the shift delay
            Input::BeginFrame();
            World::get().frame(0.02f);
        }
    };
    press("PageUp");
    EXPECT_EQ(vc->currentGear, 1);
    press("PageUp");
    EXPECT_EQ(vc->currentGear, 2);
    press("PageDown");
    EXPECT_EQ(vc->currentGear, 1);
    // The AIVehicle on the same car carries its own copy of the gear, which has to follow the
    // controller's.
    EXPECT_EQ(vc->AIVScript->currentGear, 1);
    // The automatic box ignores them.
    vc->carSetting.automaticGear = true;
    press("PageUp");
    EXPECT_EQ(vc->currentGear, 1);
}

// Follows the back pedal through its stages on one car: gear down, latch, reverse drive, speed
// limit. The order matters, because the latch needs gear 0 and near standstill, and the later
// checks need the latch.
TEST_F(VehicleControlTest, BackPedalReversesThroughTheLatchWithItsLights) {
    VehicleControl* vc = car(kCoupe);
    GameControl::accelBack = -1;
    // Set directly because ShiftUp would start a 1 s delay, and the clock stands still here, so
    // the down-shift below would be refused.
    vc->currentGear = 1;
    step(vc, 3);   // below 5 in first: down to gear 0
    EXPECT_EQ(vc->currentGear, 0);
    EXPECT_FALSE(vc->Backward);
    step(vc, 0.5f);   // nearly still: the latch takes, the pedal now drives backwards
    EXPECT_TRUE(vc->Backward);
    // The pedal gives -1, but once the latch has taken, the controller turns it into a positive
    // drive demand.
    EXPECT_FLOAT_EQ(vc->accel, 1);
    // At 30 the car is far above the speed at which the latch took, and it must still hold. Twenty
    // steps also give the light ramps time to reach their ends: full reverse lights, and brake
    // lights dark and switched off, since the pedal no longer brakes.
    step(vc, 30, 20);
    EXPECT_TRUE(vc->Backward);
    EXPECT_FLOAT_EQ(vc->accel, 1);
    for (const auto& l : vc->carLights.reverseLights) {
        EXPECT_FLOAT_EQ(l->intensity, 8);
        EXPECT_TRUE(l->enabled);
    }
    for (const auto& l : vc->carLights.brakeLights) {
        EXPECT_FLOAT_EQ(l->intensity, 0);
        EXPECT_FALSE(l->enabled);
    }
    // No reverse drive at 60 and above.
    WheelCollider* rear = vc->wheels[2].collider.get();
    // Reverse drive is a negative motor torque. The limit belongs to the cut-off side: 59 still
    // drives, while 60 gives no torque and brakes the wheel with 2000.
    step(vc, 59);
    EXPECT_LT(rear->motorTorque, 0);
    step(vc, 60);
    EXPECT_FLOAT_EQ(rear->motorTorque, 0);
    EXPECT_FLOAT_EQ(rear->brakeTorque, 2000);
}

// Starting each row at 4, in the middle of the ramp, lets one step show the direction: up 0.5 on
// the hand brake or at standstill, down 0.5 on the throttle or when coasting.
TEST_F(VehicleControlTest, BrakeLightsFollowBrakingAndStandstill) {
    VehicleControl* vc = car(kCoupe);
    manual(vc, 1, false);
    struct Case {
        float accelFwd;
        bool brake;
        float speed;
        float intensity;   // after one step from 4
    };
    const Case cases[] = {{1, false, 30, 3.5f}, {1, true, 30, 4.5f}, {0, false, 0.5f, 4.5f}, {0, false, 30, 3.5f}};
    for (const Case& c : cases) {
        for (const auto& l : vc->carLights.brakeLights) l->intensity = 4;
        GameControl::accelFwd = c.accelFwd;
        GameControl::brake = c.brake;
        step(vc, c.speed);
        for (const auto& l : vc->carLights.brakeLights) EXPECT_FLOAT_EQ(l->intensity, c.intensity) << c.speed;
    }
    // The intensity isn't reset here. The last row left it at 3.5, so one step of the back pedal
    // at speed brings it to 3.5 + 0.5 = 4.
    GameControl::accelFwd = 0;
    GameControl::accelBack = -1;
    step(vc, 30);
    EXPECT_FLOAT_EQ(vc->carLights.brakeLights[0]->intensity, 4);
}

// The first half counts the steps to full lock, 15 in touch mode (0.3 s) and 10 in simple mode
// (0.2 s). The second half starts from full lock and checks how the wheel angle depends on speed.
TEST_F(VehicleControlTest, SteeringRampsToFullLockAndShrinksWithSpeed) {
    struct Case {
        ControlMode mode;
        int steps;
    };
    for (const Case& c : {Case{ControlMode::touch, 15}, Case{ControlMode::simple, 10}}) {
        VehicleControl* vc = car(kCoupe);
        gc->controlMode = c.mode;
        // Full right goes to both the touch value and the axis, so between the two rows only the
        // control mode differs.
        GameControl::steerAmount = 1;
        Input::SetAxis("Horizontal", 1);
        Input::BeginFrame();
        int n = 0;
        // The bound of 100 ends the loop if the steering never reaches lock; the count below then
        // fails instead of the test hanging.
        while (vc->steer < 1 && n < 100) {
            step(vc, 10);
            ++n;
        }
        EXPECT_EQ(n, c.steps);
        // Destruction is completed by a frame, so one runs here before the next car is placed on
        // the same spot.
        Destroy(vc->gameObject());
        World::get().frame(0.02f);
    }
    VehicleControl* vc = car(kCoupe);
    GameControl::steerAmount = 1;
    // Full lock is 25 degrees up to a speed of 25 and falls in inverse proportion above it: at 50
    // it is 25 / (50 / 25) = 12.5, at 100 it is 25 / 4 = 6.25.
    struct Angle {
        float speed;
        float front;
    };
    for (const Angle& a : {Angle{10, 25}, Angle{25, 25}, Angle{50, 12.5f}, Angle{100, 6.25f}}) {
        // Put back to full lock for each row, so that speed is the only thing that changes the
        // angle.
        vc->steer = 1;
        step(vc, a.speed);
        EXPECT_NEAR(vc->wheels[0].collider->steerAngle, a.front, 1e-4f) << a.speed;
        EXPECT_NEAR(vc->wheels[1].collider->steerAngle, a.front, 1e-4f) << a.speed;
        EXPECT_FLOAT_EQ(vc->wheels[2].collider->steerAngle, 0);
    }
}

// Follows one charge from full to empty and back, then the refusals. `shifmotor` is the latch that
// allows a burn: it drops when the charge runs out and returns only once the charge has passed 20,
// which keeps a held button from firing in short bursts near zero.
TEST_F(VehicleControlTest, NitroBurnsRefillsAndReArms) {
    VehicleControl* vc = car(kSports);
    manual(vc, 2, false);
    GameControl::accelFwd = 1;
    step(vc, 80);   // arms the latch
    ASSERT_TRUE(vc->shifmotor);
    GameControl::shift = true;
    // 50 steps of 0.02 s at 40 a second burn 40, so a full charge of 100 falls to 60. The next 75
    // steps burn the other 60.
    step(vc, 80, 50);   // one second of burning: 40 a second
    EXPECT_NEAR(vc->powerShift, 60, 1e-3f);
    EXPECT_FLOAT_EQ(vc->curTorque, vc->carSetting.shiftPower);
    step(vc, 80, 75);   // 2.5 s in all: empty
    EXPECT_NEAR(vc->powerShift, 0, 1e-3f);
    // One more step is needed for the controller to find the charge gone, release the latch and go
    // back to normal torque.
    step(vc, 80);
    EXPECT_FALSE(vc->shifmotor);
    EXPECT_FALSE(GameControl::shift);   // the press is dropped once it cannot be served
    EXPECT_FLOAT_EQ(vc->curTorque, vc->carSetting.carPower);
    // Refilling at 20 a second; a press before the charge passes 20 is refused at once.
    const float empty = vc->powerShift;
    // Half a second at 20 a second adds 10. The result is compared with the charge read just
    // before, because repeated float subtraction need not end exactly at 0.
    step(vc, 80, 25);
    EXPECT_NEAR(vc->powerShift, empty + 10, 1e-3f);
    // The loop ends only because a refused press still lets the charge refill, by 0.4 a step. The
    // press is set again each time, since the controller clears it.
    while (vc->powerShift <= 20) {
        EXPECT_FALSE(vc->shifmotor) << vc->powerShift;
        GameControl::shift = true;
        step(vc, 80);
        EXPECT_FALSE(GameControl::shift) << vc->powerShift;
    }
    EXPECT_TRUE(vc->shifmotor);
    const float armed = vc->powerShift;
    GameControl::shift = true;
    step(vc, 80);
    EXPECT_TRUE(GameControl::shift);
    // One step of burning costs 40 * 0.02 = 0.8.
    EXPECT_NEAR(vc->powerShift, armed - 0.8f, 1e-3f);
    // No burn in first gear, at 50 or below, on the brake or past half lock.
    struct Refusal {
        int gear;
        float speed;
        bool brake;
        float steer;
    };
    for (const Refusal& r : {Refusal{1, 80, false, 0}, Refusal{2, 50, false, 0}, Refusal{2, 80, true, 0},
                             Refusal{2, 80, false, 0.6f}}) {
        // A full charge rules out an empty tank as the reason for a refusal. It must also stay at
        // exactly 100, so refilling stops there.
        vc->powerShift = 100;
        vc->currentGear = r.gear;
        GameControl::brake = r.brake;
        // Both the input and the current steer get the same value, so the steering ramp doesn't
        // move it away from 0.6 during the step.
        GameControl::steerAmount = r.steer;
        vc->steer = r.steer;
        GameControl::shift = true;
        step(vc, r.speed);
        EXPECT_FALSE(GameControl::shift) << r.gear << " " << r.speed;
        EXPECT_FLOAT_EQ(vc->powerShift, 100) << r.gear << " " << r.speed;
    }
}

// The controller leaves the nitro logic alone on such a car: the charge neither burns nor refills,
// and the press stays set, while a car with nitro clears a press it can't serve.
TEST_F(VehicleControlTest, CarWithoutNitroLeavesTheChargeAlone) {
    VehicleControl* vc = car(kCoupe);
    ASSERT_FALSE(vc->AIVScript->hasNitro);
    manual(vc, 2, false);
    vc->powerShift = 50;
    GameControl::accelFwd = 1;
    GameControl::shift = true;
    step(vc, 80, 20);
    EXPECT_FLOAT_EQ(vc->powerShift, 50);
    EXPECT_TRUE(GameControl::shift);
}

TEST_F(VehicleControlTest, EngineSpeedAboveTheCapDropsBack) {
    VehicleControl* vc = car(kCoupe);
    manual(vc, 0, true);   // neutral: the engine follows the throttle, idle speed times the pedal
    GameControl::accelFwd = 1;
    // Worked through: 5000 gives 4750 + 500 = 5250, under the cap of 5500 and kept. 5500 gives
    // 5225 + 500 = 5725, over it, so the engine is set back to 5200. 5400 with an idle of 1200
    // gives 5730 and drops too, while 5300 with 900 gives 5485 and stays.
    struct Case {
        float start;
        float idle;
        float expected;
    };
    // 0.95 start + 0.05 * idle * 10 (reverse's ratio).
    for (const Case& c : {Case{5000, 1000, 5250}, Case{5500, 1000, 5725 > 5500 ? 5200 : 5725}, Case{5400, 1200, 5200},
                          Case{5300, 900, 5485}}) {
        vc->motorRPM = c.start;
        vc->carSetting.idleRPM = c.idle;
        step(vc, 0);
        EXPECT_NEAR(vc->motorRPM, c.expected, 1e-2f) << c.start << " " << c.idle;
        EXPECT_LE(vc->motorRPM, 5500);
    }
}

// Slip eases towards a target that depends on the state of the car, and a larger slip means less
// grip. The expected values have the form target + (start - target) * rate^n, where n is the
// number of easings in one step.
TEST_F(VehicleControlTest, SlipFollowsTheWheelsStateAndSetsTheGrip) {
    VehicleControl* vc = car(kCoupe);
    manual(vc, 1, false);
    struct Case {
        const char* what;
        float accelFwd, accelBack;
        bool brake;
        float lastSpeed, speed;
        float slip0, slip2;
        float slip;          // after the step
        float rearBrake;     // brake torque on a rear wheel
    };
    // Four easings of 2% in one step leave 0.98^4, about 0.922, of the gap. Rolling from 3 towards
    // 1.5 thus gives 1.5 + 1.5 * 0.922 = 2.88.
    const float r4 = std::pow(0.98f, 4.0f);
    // The sudden stop first raises slip to 4 and then eases it, hence 4 and not 1.5 as its start.
    // Braking eases far more slowly, by 0.2%, and the hand brake on the throttle pushes slip up
    // towards 5 in two easings of 1%.
    const Case cases[] = {
        {"rolling, no throttle", 0, 0, false, 30, 30, 3, 0, 1.5f + 1.5f * r4, 1000},
        {"rolling, throttle", 1, 0, false, 30, 30, 3, 0, 1.5f + 1.5f * r4, 0},
        {"rolling fast", 1, 0, false, 120, 120, 3, 0, 1 + 2 * r4, 0},
        {"at rest", 0, 0, false, 0, 0, 1, 0, 0.01f + 0.99f * r4, 1000},
        {"sudden stop", 0, 0, false, 60, 30, 1.5f, 0, 1.5f + (4 - 1.5f) * r4, 1000},
        {"braking", 0, -1, false, 30, 30, 3, 0, 1 + 2 * std::pow(0.998f, 4.0f), 8000},
        {"hand brake on the throttle", 1, 0, true, 30, 30, 3, 0, 5 - 2 * std::pow(0.99f, 2.0f), 8000},
        {"knocked", 0, 0, false, 30, 30, 1.5f, 5, 1.5f, 1000},
    };
    for (const Case& c : cases) {
        GameControl::accelFwd = c.accelFwd;
        GameControl::accelBack = c.accelBack;
        GameControl::brake = c.brake;
        vc->slip = c.slip0;
        vc->slip2 = c.slip2;
        // The controller compares this with the current speed to detect a sudden stop, so each row
        // has to state it.
        vc->lastSpeed = c.lastSpeed;
        step(vc, c.speed);
        EXPECT_NEAR(vc->slip, c.slip, 1e-4f) << c.what;
        WheelCollider* rear = vc->wheels[3].collider.get();
        EXPECT_FLOAT_EQ(rear->brakeTorque, c.rearBrake) << c.what;
        // The knock from a contact fades by 0.1 a step and not below 0. In the last row it goes
        // from 5 to 4.9, so the stiffness is 2 / (1.5 + 4.9) = 0.3125.
        const float slip2 = std::max(0.0f, c.slip2 - 0.1f);
        EXPECT_NEAR(rear->forwardFriction.stiffness, 2 / (vc->slip + slip2), 1e-4f) << c.what;
        EXPECT_NEAR(rear->sidewaysFriction.stiffness, 2 / (vc->slip + slip2), 1e-4f) << c.what;
    }
}

TEST_F(VehicleControlTest, ParkedCarHoldsItsWheelsAndSkipsItsStep) {
    VehicleControl* vc = car(kCoupe);
    GameControl::accelFwd = 1;
    step(vc, 30);
    vc->SetVehicle_Player(false);
    EXPECT_EQ(vc->AIVScript->vehicleStatus, VehicleStatus::EmptyOff);
    EXPECT_FALSE(vc->enabled);
    EXPECT_TRUE(vc->Engine_AudioSourec->mute);
    for (const auto& w : vc->wheels) {
        EXPECT_FLOAT_EQ(w.collider->brakeTorque, 20000);
        EXPECT_FLOAT_EQ(w.collider->motorTorque, 0);
    }
    // Even switched on, an empty car keeps its last speed and its brakes.
    vc->enabled = true;
    // step() calls FixedUpdate directly, whatever `enabled` says, so it is the empty status that
    // has to stop the work. The speed stays at the 30 of the last driven step.
    step(vc, 90);
    EXPECT_FLOAT_EQ(vc->speed, 30);
    for (const auto& w : vc->wheels) EXPECT_FLOAT_EQ(w.collider->brakeTorque, 20000);
}

// Both limits are exclusive, so each is tested at its exact value and just above. The handlers are
// called with a hand-made contact whose relative velocity is the same in every row, which leaves
// the car's own speed as the only cause of a difference.
TEST_F(VehicleControlTest, ContactsCountAboveTwentyAndCrashesAboveForty) {
    VehicleControl* vc = car(kCoupe);
    VehicleControl* other = car(kCoupe, {10, 0.05f, 0});
    other->SetVehicle_Player(false);
    struct Case {
        float speed;
        bool knocks;
        bool crash;
    };
    for (const Case& c : {Case{20, false, false}, Case{20.01f, true, false}, Case{40, true, false},
                          Case{40.01f, true, true}}) {
        other->slip2 = 0;
        // True means the crash effects are ready; a crash clears it, so every row has to set it
        // again.
        vc->once = true;
        vc->AIVScript->currentHealth = 100;
        vc->speed = c.speed;
        Collision hit;
        hit.collider = other->GetComponent<BoxCollider>();
        hit.rigidbody = other->myRigidbody.get();
        hit.relativeVelocity = {0, 0, -15};
        hit.contacts.push_back({{5, 1, 0}, {-1, 0, 0}, 0, nullptr, hit.collider});
        vc->OnCollisionEnter(hit);
        EXPECT_FLOAT_EQ(other->slip2, c.knocks ? 10 : 0) << c.speed;
        EXPECT_EQ(vc->once, !c.crash) << c.speed;
        EXPECT_FLOAT_EQ(vc->AIVScript->currentHealth, c.crash ? 90 : 100) << c.speed;
        // Cleared so that the 2 given by a lasting contact isn't hidden by the 10 from the first
        // touch.
        other->slip2 = 0;
        vc->OnCollisionStay(hit);
        EXPECT_FLOAT_EQ(other->slip2, c.knocks ? 2 : 0) << c.speed;
    }
    // The crash effects come back after 3 s of driving.
    vc->once = false;
    vc->onceTimer = 0;
    // 149 frames make 2.98 s and the two below 3.02 s. The check stays clear of exactly 3 s, where
    // float rounding could decide the result.
    for (int i = 0; i < 149; ++i) World::get().frame(0.02f);
    EXPECT_FALSE(vc->once);
    for (int i = 0; i < 2; ++i) World::get().frame(0.02f);
    EXPECT_TRUE(vc->once);
}

TEST_F(VehicleControlTest, AirborneWheelsPushTheCarDown) {
    VehicleControl* vc = car(kCoupe, {0, 50, 0});
    // With gravity on, the fall would add to the velocity change, and the wheels' push couldn't be
    // measured alone.
    vc->myRigidbody->useGravity = false;
    World::get().frame(0.02f);
    const float v0 = vc->myRigidbody->velocity().y;
    // The number of physics steps is worked out from the fixed clock, since a frame need not run
    // exactly one.
    const float t0 = Time::fixedTime;
    for (int i = 0; i < 5; ++i) World::get().frame(0.02f);
    const float steps = std::round((Time::fixedTime - t0) / Time::fixedDeltaTime);
    ASSERT_GT(steps, 0);
    // 4 x 5000 N on the body every step.
    EXPECT_NEAR(vc->myRigidbody->velocity().y - v0, -20000 / vc->myRigidbody->mass * 0.02f * steps, 0.01f);
    for (const auto& w : vc->wheels)
        EXPECT_NEAR(w.wheel->localPosition().y, w.startPos.y - vc->carWheels.setting.Distance, 1e-4f);
}

} // namespace
