/*
 * Each physics step measures the speed, reads the controls, shifts, runs both wheels and then sets
 * torque, steering and engine sound; the order matters because later stages use what earlier ones
 * wrote. Update copies the state to AIVehicle while the player rides and poses handlebar and body,
 * with the nitro's `shifting` flag raising the wheelie. SetUP_Vehicle builds the wheel colliders
 * beforehand, and SetVehicle_Player hands the bike over or leaves it standing. Collisions read the
 * speed of the last step and pass damage to AIVehicle, with the `once` latch spacing out the heavy
 * ones.
 */
#include "game/vehicles/BikeControl_Bike.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WheelHit.h"
#include "game/frame/SoundManager.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/Gearbox.h"
#include "game/vehicles/WheelSkidmarks.h"

using namespace engine;

namespace {

// Body speed to the speed the game shows and compares.
constexpr float kSpeedScale = 2.7f;
// An engine speed above kMaxRPM is set back to kCappedRPM, so a racing engine swings between the
// two instead of sticking at the top.
constexpr float kMaxRPM = 5500;
constexpr float kCappedRPM = 5200;
// Brake torque of a rolling wheel with no throttle, and of a wheel past the speed limit.
constexpr float kRollingBrake = 3000;
constexpr float kLimitBrake = 2000;
// In the air the mass moves up and the bike is pulled down hard, so it lands on its wheels.
constexpr Vector3 kAirCentre{0, 0.2f, 0};
constexpr float kAirDownForce = 10000;
constexpr float kGroundAngularDrag = 10;
constexpr float kAirAngularDrag = 1;
// Speeds above which a contact counts, is a heavy hit, and is a crash that ends the ride.
constexpr float kHitSpeed = 20;
constexpr float kHeavySpeed = 40;
constexpr float kCrashSpeed = 70;
// Braking this hard while steering this far turns a crash into a heavy hit.
constexpr float kHardBrake = -0.9f;
constexpr float kHardSteer = 0.9f;
// Seconds of riding after a heavy hit before another one counts.
constexpr float kCrashCoolDown = 3;
// A fading lamp below this is out: the fade alone only ever approaches 0.
constexpr float kLampOff = 0.001f;

// Places in `wheels` and `Particle`. The front wheel steers and the rear one drives, and WheelPass
// relies on the rear coming last.
constexpr size_t kFront = 0, kRear = 1;

} // namespace

void BikeControl_Bike::ConnectWheel::reflect(Reflect& r) {
    r.field("wheelFront", wheelFront);
    r.field("wheelBack", wheelBack);
    r.field("AxleFront", AxleFront);
    r.field("AxleBack", AxleBack);
}

void BikeControl_Bike::WheelSetting::reflect(Reflect& r) {
    r.field("Radius", Radius);
    r.field("Weight", Weight);
    r.field("Distance", Distance);
}

void BikeControl_Bike::BikeWheels::reflect(Reflect& r) {
    r.field("wheels", wheels);
    r.field("setting", setting);
}

void BikeControl_Bike::BikeLights::reflect(Reflect& r) {
    r.field("brakeLights", brakeLights);
    r.field("lightIntensity", lightIntensity);
}

void BikeControl_Bike::BikeSetting::reflect(Reflect& r) {
    r.field("showNormalGizmos", showNormalGizmos);
    r.field("MainBody", MainBody);
    r.field("bikeSteer", bikeSteer);
    r.field("maxWheelie", maxWheelie);
    r.field("speedWheelie", speedWheelie);
    r.field("slipBrake", slipBrake);
    r.field("springs", springs);
    r.field("dampers", dampers);
    r.field("bikePower", bikePower);
    r.field("shiftPower", shiftPower);
    r.field("brakePower", brakePower);
    r.field("shiftCentre", shiftCentre);
    r.field("maxSteerAngle", maxSteerAngle);
    r.field("maxTurn", maxTurn);
    r.field("shiftDownRPM", shiftDownRPM);
    r.field("shiftUpRPM", shiftUpRPM);
    r.field("idleRPM", idleRPM);
    r.field("stiffness", stiffness);
    r.field("automaticGear", automaticGear);
    r.field("gears", gears);
    r.field("LimitBackwardSpeed", LimitBackwardSpeed);
    r.field("LimitForwardSpeed", LimitForwardSpeed);
}

void BikeControl_Bike::WheelComponent::reflect(Reflect& r) {
    r.field("wheel", wheel);
    r.field("axle", axle);
    r.field("collider", collider);
    r.field("startPos", startPos);
    r.field("rotation", rotation);
    r.field("maxSteer", maxSteer);
    r.field("drive", drive);
    r.field("pos_y", pos_y);
}

// --- hand-over and gears ---------------------------------------------------------------------------------

void BikeControl_Bike::SetVehicle_Player(bool active) {
    // `enabled` alone is not enough to ride: ReadInput gives zeros until the status is Player, so
    // both are set together.
    if (active) {
        if (Engine_AudioSource) Engine_AudioSource->mute = false;
        if (AIVScript) AIVScript->vehicleStatus = VehicleStatus::Player;
        enabled = true;
        return;
    }
    if (Engine_AudioSource) Engine_AudioSource->mute = true;
    if (SoundManager* sm = SoundManager::Instance.get())
        if (sm->nitro) sm->nitro->Stop();
    if (AIVScript) AIVScript->vehicleStatus = VehicleStatus::EmptyOff;
    // The rear wheel would keep its last push and the riderless bike would ride on; it is left unbraked.
    if (WheelCollider* rear = wheels[kRear].collider.get()) rear->motorTorque = 0;
    enabled = false;
}

// A gearbox is made for each shift and dropped afterwards; what lasts between shifts is kept in
// this class's gear, neutral and delay fields.
Gearbox BikeControl_Bike::gearbox() {
    return Gearbox{currentGear, NeutralGear, shiftDelay, bikeSetting.automaticGear, int(bikeSetting.gears.size())};
}

void BikeControl_Bike::ShiftUp() {
    // A refused shift makes no sound.
    if (!gearbox().ShiftUp(Time::timeSinceLevelLoad)) return;
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayVehicleSFX(sm->switchGear, 0.15f);
}

void BikeControl_Bike::ShiftDown() { gearbox().ShiftDown(Time::timeSinceLevelLoad); }

// Swaps the wheel colliders for the meshes' own. WheelPass sets both again from `crash` in each
// step, so the swap lasts only while `crash` is set or this component is disabled.
void BikeControl_Bike::CrashBike() {
    for (WheelComponent& w : wheels) {
        if (w.collider) w.collider->enabled = false;
        if (w.wheel)
            if (auto* c = w.wheel->gameObject()->GetComponent<Collider>()) c->enabled = true;
    }
}

// --- authoring -------------------------------------------------------------------------------------------

BikeControl_Bike::WheelComponent BikeControl_Bike::SetWheelComponent(Transform* wheel, Transform* axle, bool drive,
                                                                      float maxSteer, float /*pos_y*/) {
    WheelComponent w;
    // The empty component has no collider, which is what the loops over `wheels` test before using
    // one.
    if (!wheel) return w;
    const std::string name = wheel->gameObject()->name + kColliderSuffix;
    Transform* bike = transform();
    // The holder is looked up by the wheel's name, so running the setup again reuses it and its
    // collider instead of adding a second set.
    Transform* holder = bike->Find(name);
    if (!holder) holder = GameObject::Create(name, bike)->transform();
    holder->SetParent(bike);
    holder->set_position(wheel->position());
    // The holder takes the bike's rotation, not the wheel's, so the way the mesh happens to be
    // turned does not tilt the collider.
    holder->set_eulerAngles(bike->eulerAngles());
    auto* collider = holder->gameObject()->GetComponent<WheelCollider>();
    if (!collider) collider = holder->gameObject()->AddComponent<WheelCollider>();
    w.wheel = wheel;
    w.axle = axle;
    w.collider = collider;
    w.drive = drive;
    w.maxSteer = maxSteer;
    w.startPos = axle ? axle->localPosition() : Vector3{};
    w.pos_y = holder->localPosition().y;
    return w;
}

void BikeControl_Bike::SetUP_Vehicle() {
    const ConnectWheel& c = bikeWheels.wheels;
    // Only the front wheel gets a steering angle and only the rear one is driven.
    wheels[kFront] = SetWheelComponent(c.wheelFront.get(), c.AxleFront.get(), false, bikeSetting.maxSteerAngle, 0);
    wheels[kRear] = SetWheelComponent(c.wheelBack.get(), c.AxleBack.get(), true, 0, 0);
    const WheelSetting& s = bikeWheels.setting;
    for (WheelComponent& w : wheels) {
        WheelCollider* col = w.collider.get();
        if (!col) continue;
        const Vector3 at = col->transform()->localPosition();
        // Both colliders are moved onto the bike's centre line, whatever the sideways offset of
        // the meshes.
        col->transform()->set_localPosition({0, at.y, at.z});
        col->suspensionDistance = s.Distance;
        col->suspensionSpring.spring = bikeSetting.springs;
        col->suspensionSpring.damper = bikeSetting.dampers;
        col->radius = s.Radius;
        col->mass = s.Weight;
        col->forwardFriction.asymptoteValue = 0.5f;
        col->forwardFriction.extremumSlip = 0.4f;
        col->forwardFriction.asymptoteSlip = 0.8f;
        col->forwardFriction.stiffness = bikeSetting.stiffness;
        col->sidewaysFriction.asymptoteValue = 0.75f;
        col->sidewaysFriction.extremumSlip = 0.2f;
        col->sidewaysFriction.asymptoteSlip = 0.5f;
        // This is the starting grip; for the rear wheel WheelPass rewrites the stiffness in every
        // step.
        col->sidewaysFriction.stiffness = bikeSetting.stiffness;
    }
    // A bike that has been set up waits switched off until SetVehicle_Player or
    // BikeComponents::DriveMode_On enables it.
    enabled = false;
    Log::info("Set Vehicle completed");
}

// --- lifecycle -------------------------------------------------------------------------------------------

void BikeControl_Bike::Awake() {
    AIVScript = GetComponent<AIVehicle>();
    myRigidbody = GetComponent<Rigidbody>();
}

void BikeControl_Bike::Start() {
    if (bikeSetting.automaticGear) NeutralGear = false;
    // Keeps the handlebar's rest rotation. Pose multiplies the steering onto it each frame, so the
    // turn does not add up.
    if (bikeSetting.bikeSteer) SteerRotation = bikeSetting.bikeSteer->localRotation();
    for (const Ref<Light>& l : bikeLights.brakeLights)
        if (l) l->enabled = false;
}

void BikeControl_Bike::Update() {
    if (AIVScript && AIVScript->vehicleStatus == VehicleStatus::Player) {
        AIVScript->automaticGear = bikeSetting.automaticGear;
        AIVScript->neutralGear = NeutralGear;
        AIVScript->currentGear = currentGear;
        AIVScript->motorRPM = motorRPM;
        AIVScript->powerShift = powerShift;
        if (!bikeSetting.automaticGear) {
            if (Input::GetKeyDown("PageUp")) ShiftUp();
            if (Input::GetKeyDown("PageDown")) ShiftDown();
        }
        // `once` is true when a heavy hit may count. OnCollisionEnter clears it, and it comes back
        // after 3 seconds of riding; the timer stands still while nobody rides.
        if (!once) {
            onceTimer += Time::deltaTime;
            if (onceTimer > kCrashCoolDown) {
                onceTimer = 0;
                once = true;
            }
        }
    }
    Pose(Time::deltaTime);
}

void BikeControl_Bike::Pose(float dt) {
    const BikeSetting& s = bikeSetting;
    // Both angles trail their targets. With maxSteerAngle 30, maxTurn 1, steer 1 and speed 50,
    // steer2 heads for -30 and the lean for -15; from speed 100 the lean gets the whole of steer2.
    steer2 = Mathf::LerpAngle(steer2, -s.maxSteerAngle * steer, 10 * dt);
    MotorRotation = Mathf::LerpAngle(MotorRotation, steer2 * s.maxTurn * Mathf::Clamp01(speed / 100), 5 * dt);
    if (Transform* bar = s.bikeSteer.get()) {
        // The bar shows the collider's real angle, which TorqueAndSteer reduces at speed.
        const WheelCollider* front = wheels[kFront].collider.get();
        bar->set_localRotation(SteerRotation * Quaternion::Euler(0, front ? front->steerAngle : 0, 0));
    }
    Transform* body = s.MainBody.get();
    // After a crash the body sits straight on the rigidbody and no roll correction follows, so
    // physics alone decides how the bike tumbles.
    if (crash) {
        if (body) body->set_localRotation(Quaternion::identity());
        Wheelie = 0;
        return;
    }
    const float roll = transform()->eulerAngles().z;
    // A bike rolled between 90 and 270 degrees counts as upside down and is levelled to 180
    // instead of 0. At a roll of 10 the correction is -10, at 170 it is +10, so it takes the short
    // way.
    flipRotate = roll > 90 && roll < 270 ? 180.0f : 0.0f;
    Wheelie = Mathf::Clamp(Wheelie, 0.0f, s.maxWheelie);
    // The front rises more slowly the faster the bike goes, at 100 half as fast as at 50. Nitro
    // sets `shifting` only above speed 50, so the divisor stays above 1.
    if (shifting) Wheelie += s.speedWheelie * dt / (speed / 50);
    else Wheelie = Mathf::MoveTowards(Wheelie, 0, s.speedWheelie * 2 * 1.3f * dt);
    const float localRoll = transform()->localEulerAngles().z;
    // Lean and wheelie are put on the visible body only. The rigidbody gets just the roll
    // correction, so the colliders do not lean into a turn.
    deltaRotation1 = Quaternion::Euler(-Wheelie, 0, MotorRotation + flipRotate - localRoll);
    deltaRotation2 = Quaternion::Euler(0, 0, flipRotate - localRoll);
    if (myRigidbody) myRigidbody->MoveRotation(transform()->rotation() * deltaRotation2);
    if (body) body->set_localRotation(deltaRotation1);
}

// --- the physics step ------------------------------------------------------------------------------------

void BikeControl_Bike::ReadInput() {
    if (!AIVScript || AIVScript->vehicleStatus != VehicleStatus::Player) {
        // With throttle and brake at zero, WheelPass slows the wheels with kRollingBrake as long
        // as the component is enabled.
        shift = false;
        steer = 0;
        accel = 0;
        brake = false;
        return;
    }
    const ControlMode mode = GameControl::manager ? GameControl::manager->controlMode : ControlMode::simple;
    if (mode == ControlMode::touch) {
        // Forward wins when both pedals are pressed.
        accel = GameControl::accelFwd != 0 ? GameControl::accelFwd : GameControl::accelBack;
        // The steering moves by a fixed amount per physics step: 0.07 takes 15 steps from the
        // centre to full lock, and the 0.1 of the simple mode takes 10.
        steer = Mathf::MoveTowards(steer, GameControl::steerAmount, 0.07f);
        brake = GameControl::brake;
        shift = GameControl::shift;
    } else if (mode == ControlMode::simple) {
        // Cleared first, so the early return after a crash leaves neither throttle nor brake from
        // the step before.
        accel = 0;
        brake = false;
        if (crash) {
            steer = 0;
            return;
        }
        steer = Mathf::MoveTowards(steer, Input::GetAxis("Horizontal"), 0.1f);
        accel = Input::GetAxis("Vertical");
        brake = Input::GetButton("Jump");
        shift = GameControl::shift;
    }
}

// The reverse gear is entered only below speed 1 and left only below 5. The first matching gear
// test wins, so in reverse with the throttle forward at 5 or more nothing shifts, whatever the
// engine speed.
void BikeControl_Bike::AutomaticGearbox() {
    if (currentGear == 0 && accel > 0) {
        if (speed < 5) ShiftUp();
    } else if (currentGear == 1 && accel < 0) {
        if (speed < 1) ShiftDown();
    } else if (motorRPM > bikeSetting.shiftUpRPM && accel > 0 && speed > 10 && !brake) {
        ShiftUp();
    } else if (motorRPM < bikeSetting.shiftDownRPM && currentGear >= 2) {
        ShiftDown();
    }
}

void BikeControl_Bike::Lights() {
    // Reads the throttle before FixedUpdate turns its sign for reversing, so pulling back lights
    // the lamp in reverse too, as does standing still.
    const float target = accel < 0 || speed < 1 ? bikeLights.lightIntensity : 0;
    for (const Ref<Light>& l : bikeLights.brakeLights) {
        if (!l) continue;
        // Each step closes a tenth of the gap, so about 35 percent of it is left after 10 steps.
        // The cut to exactly 0 is what lets the light be disabled.
        l->intensity += (target - l->intensity) * 0.1f;
        if (target == 0 && l->intensity < kLampOff) l->intensity = 0;
        l->enabled = l->intensity != 0;
    }
}

// Runs once for each wheel that has a collider, so with both wheels the rates double: a full
// charge of 100 burns at 20 a second and lasts 5 seconds, and refilling from empty takes 10.
void BikeControl_Bike::Nitro(float dt) {
    const BikeSetting& s = bikeSetting;
    ParticleSystem* flames[2] = {bikeParticles.shiftParticle1.get(), bikeParticles.shiftParticle2.get()};
    SoundManager* sm = SoundManager::Instance.get();
    AudioSource* sound = sm ? sm->nitro.get() : nullptr;
    const bool burning = shift && currentGear >= 2 && speed > 50 && shifmotor && !brake && accel > -1;
    shifting = burning;
    if (burning) {
        // An empty charge locks the nitro until it is back above 20. Without this lock it would
        // flicker on and off with each small refill.
        if (powerShift == 0) shifmotor = false;
        powerShift = Mathf::MoveTowards(powerShift, 0, 10 * dt);
        if (sound) {
            sound->volume = Mathf::Lerp(sound->volume, 1, 10 * dt);
            if (!sound->isPlaying()) sound->Play();
        }
        // The extra torque ends in the very call that empties the charge.
        curTorque = powerShift > 0 ? s.shiftPower : s.bikePower;
        for (ParticleSystem* f : flames)
            if (f) f->emission.rateOverTime = Mathf::Lerp(f->emission.rateOverTime, powerShift > 0 ? 50 : 0, 10 * dt);
        return;
    }
    if (powerShift > 20) shifmotor = true;
    if (sound) {
        sound->volume = Mathf::MoveTowards(sound->volume, 0, 2 * dt);
        if (sound->volume == 0) sound->Stop();
    }
    // A request that cannot burn now is dropped here and at its source, so it does not fire by
    // itself later when speed or charge allows it.
    shift = false;
    GameControl::shift = false;
    powerShift = Mathf::MoveTowards(powerShift, 100, 5 * dt);
    curTorque = s.bikePower;
    for (ParticleSystem* f : flames)
        if (f) f->emission.rateOverTime = Mathf::Lerp(f->emission.rateOverTime, 0, 10 * dt);
}

void BikeControl_Bike::GroundEffects(size_t index, const WheelHit& hit, float dt) {
    WheelComponent& w = wheels[index];
    if (bikeParticles.brakeParticlePerfab && w.wheel) {
        GameObject* smoke = Particle[index].get();
        // The effect is made on a wheel's first contact and kept in `Particle` for reuse, as a
        // child of the bike.
        if (!smoke) {
            smoke = Instantiate(bikeParticles.brakeParticlePerfab, w.wheel->position(), Quaternion::identity(),
                                transform());
            if (!smoke->GetComponent<AudioSource>()) smoke->AddComponent<AudioSource>();
            Particle[index] = smoke;
        }
        const std::vector<AIManager::HitGround>* grounds = AIManager::Instance ? &AIManager::Instance->hitGround
                                                                               : nullptr;
        const bool grass = hit.collider && hit.collider->CompareTag("grass");
        const AIManager::HitGround* S = nullptr;
        // Entry 0 is the ordinary ground and entry 1 grass. If the list is too short S stays null,
        // and the effect plays without a change of clip or colour.
        if (grounds && grounds->size() > (grass ? 1u : 0u)) S = &(*grounds)[grass ? 1 : 0];
        auto* src = smoke->GetComponent<AudioSource>();
        auto* ps = smoke->GetComponent<ParticleSystem>();
        if (S && src) {
            // Braking or sliding changes the clip at once, while the return to the ground sound
            // waits until the current clip has ended.
            if ((brake || std::abs(hit.sidewaysSlip) > 0.5f) && speed > 1) {
                src->clip = S->brakeSound;
            } else if (src->clip != S->groundSound && !src->isPlaying()) {
                src->clip = S->groundSound;
            }
        }
        if (S && ps) ps->startColor = S->brakeColor;
        auto play = [&](float volume) {
            if (ps) {
                ps->emission.enabled = true;
                if (!ps->isPlaying()) ps->Play();
            }
            if (src) {
                src->volume = volume;
                if (!src->isPlaying()) src->Play();
            }
        };
        if (S && S->grounded && speed > 5 && !brake) {
            play(0.5f);
        } else if ((brake || std::abs(hit.sidewaysSlip) > 0.6f) && speed > 1) {
            // The front wheel smokes only when the throttle is pulled back, the rear one with the
            // hand brake or a slide as well. The volume grows with speed: 30 gives 0.5, and 60 or
            // more gives 1.
            if (accel < 0 || index == kRear) play(Mathf::Clamp01(speed / 60));
        } else {
            if (ps) ps->emission.enabled = false;
            if (src) src->volume = Mathf::Lerp(src->volume, 0, 10 * dt);
        }
    }
    if (myRigidbody) myRigidbody->angularDrag = crash ? 0.0f : kGroundAngularDrag;
    // Each wheel overwrites this flag and the rear one comes last, so after a step it tells
    // whether the rear wheel touched. BikeAnimation reads it that way.
    grounded = true;
    if (w.collider)
        if (auto* marks = w.collider->gameObject()->GetComponent<WheelSkidmarks>()) marks->enabled = true;
}

void BikeControl_Bike::NoContact(size_t index) {
    WheelComponent& w = wheels[index];
    grounded = false;
    if (w.collider)
        if (auto* marks = w.collider->gameObject()->GetComponent<WheelSkidmarks>()) marks->enabled = false;
    if (GameObject* smoke = Particle[index].get())
        if (auto* ps = smoke->GetComponent<ParticleSystem>()) ps->emission.enabled = false;
    // This also runs for a front wheel raised in a wheelie, so both colliders are asked before the
    // bike is treated as airborne.
    auto touches = [](const WheelComponent& c) { return c.collider && c.collider->isGrounded(); };
    if (touches(wheels[kFront]) || touches(wheels[kRear]) || !myRigidbody) return;
    myRigidbody->centerOfMass = kAirCentre;
    myRigidbody->angularDrag = kAirAngularDrag;
    // With both wheels off the ground each of them comes through here, so the pull is applied
    // twice in a step.
    myRigidbody->AddForce(Vector3{0, -kAirDownForce, 0});
}

// Adds the drive wheel's speed to the caller's sum, from which FixedUpdate works out the engine
// speed. A wheel without a collider is skipped entirely.
void BikeControl_Bike::WheelPass(float& rpmSum, int& rpmCount) {
    const float dt = Time::deltaTime;
    const BikeSetting& s = bikeSetting;
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelComponent& w = wheels[i];
        WheelCollider* col = w.collider.get();
        if (!col) continue;
        // 8a: the engine's sample of the drive wheel.
        if (w.drive) {
            // In neutral the throttle stands in for the wheel, so the engine can rev at rest: with
            // idleRPM 500, full throttle samples 1000.
            if (NeutralGear) rpmSum += 2 * s.idleRPM * accel;
            else if (brake && currentGear <= 1) rpmSum += accel * s.idleRPM;
            else rpmSum += col->rpm();
            ++rpmCount;
        }
        // 8b: wheel colliders, or the meshes' own colliders in crash mode.
        col->enabled = !crash;
        if (w.wheel)
            if (auto* meshCollider = w.wheel->gameObject()->GetComponent<Collider>()) meshCollider->enabled = crash;
        // 8c: both wheels brake.
        if (brake || accel < 0) {
            // With the wanted speed at 0 a turning wheel gets no motor torque in TorqueAndSteer,
            // and the drive builds up afresh once the brake is released.
            wantedRPM = 0;
            slip = s.slipBrake;
            col->brakeTorque = s.brakePower;
            // While rolling, w_rotate remembers the angle of the last wheel handled. Under braking
            // each wheel goes back to it in every step, so its turning does not add up and it
            // looks locked.
            w.rotation = w_rotate;
        } else {
            col->brakeTorque = accel == 0 ? kRollingBrake : 0;
            slip = 1;
            w_rotate = w.rotation;
        }
        // 8d: grip changes on the rear wheel only.
        if (i == kRear) {
            // Braking divides the rear grip: a slipBrake of 3 leaves a third of it, so the tail
            // can slide out. Without braking `slip` is 1 and the full stiffness returns.
            col->forwardFriction.stiffness = s.stiffness / slip;
            col->sidewaysFriction.stiffness = s.stiffness / slip;
        }
        // 8e: nitro, once per wheel.
        Nitro(dt);
        // 8f: the mesh rolls; steering does not turn it.
        w.rotation = Mathf::Repeat(w.rotation + dt * col->rpm() * 6, 360);
        // One turn a minute is 6 degrees a second, so 600 rpm rolls the mesh by 72 degrees in a
        // step of 0.02 seconds.
        if (w.wheel) w.wheel->set_localRotation(Quaternion::Euler(w.rotation, 0, 0));
        // 8g: ground contact; the front wheel's is ignored while it is up in a wheelie.
        WheelHit hit;
        const bool touching = col->GetGroundHit(hit);
        if (touching && (i == kRear || Wheelie == 0)) GroundEffects(i, hit, dt);
        else NoContact(i);
    }
}

void BikeControl_Bike::TorqueAndSteer() {
    const BikeSetting& s = bikeSetting;
    // currentGear is used as an index without a check, so `gears` needs an entry for each gear
    // that can be reached, with the reverse ratio at 0.
    const float ratio = s.gears[size_t(currentGear)];
    for (WheelComponent& w : wheels) {
        WheelCollider* col = w.collider.get();
        if (!col) continue;
        if (w.drive) {
            // No push for a wheel already faster than wanted. At a steady throttle wantedRPM
            // climbs toward kMaxRPM * accel: from 0 at full throttle it is 550 after one step and
            // 1045 after two.
            if (std::abs(col->rpm()) > std::abs(wantedRPM)) {
                col->motorTorque = 0;
            } else if (brake || accel == 0 || NeutralGear) {
                col->motorTorque = 0;
            } else if ((speed < s.LimitForwardSpeed && currentGear > 0) ||
                       (speed < s.LimitBackwardSpeed && currentGear == 0)) {
                // Nine tenths of the last torque is carried over, so the push builds up: with
                // curTorque 100 and ratio 1 it goes 100, 190, 271 and on toward 1000.
                col->motorTorque = curTorque * ratio + 0.9f * col->motorTorque;
            } else {
                col->motorTorque = 0;
                // Past the limit the wheel is actively slowed. WheelPass sets the brake torque
                // again in the next step, so this lasts for one step only.
                col->brakeTorque = kLimitBrake;
            }
        }
        const float m = s.maxSteerAngle;
        // The lock shrinks with speed: with a maxSteerAngle of 40 the front wheel turns up to 40
        // degrees at speed 40 or less, and 20 degrees at 80.
        col->steerAngle = steer * w.maxSteer / Mathf::Clamp(speed / m, 1.0f, m);
    }
}

void BikeControl_Bike::EngineSound() {
    AudioSource* src = Engine_AudioSource.get();
    if (!src || currentGear <= 0) return;
    // Pitch and volume rise together from 0.5 at rest to 1 at speed 150. In reverse they keep
    // their last values.
    const float h = Mathf::Clamp01(speed / 300 + 0.5f);
    src->pitch = h;
    src->volume = h;
}

void BikeControl_Bike::FixedUpdate() {
    if (!myRigidbody) return;
    const BikeSetting& s = bikeSetting;
    // 1: speed.
    speed = myRigidbody->velocity().magnitude() * kSpeedScale;
    // Written whoever has the bike, unlike the gear and engine values, which Update copies only
    // while the player rides.
    if (AIVScript) AIVScript->vehicleSpeed = speed;
    // 2: upright and low, unless crashed.
    if (crash) {
        myRigidbody->constraints = RigidbodyConstraints::None;
        myRigidbody->centerOfMass = Vector3{};
    } else {
        // Constraints and centre of mass are set in every step because NoContact may have raised
        // the centre during the last one.
        myRigidbody->constraints = RigidbodyConstraints::FreezeRotationZ;
        myRigidbody->centerOfMass = s.shiftCentre;
    }
    // 3-6: input, brake lamp, gearbox, reversing latch.
    ReadInput();
    // The lamp and the gearbox have to see the throttle as the rider gives it, so they come before
    // the sign change below.
    Lights();
    if (s.automaticGear) AutomaticGearbox();
    // Latches once the bike has all but stopped, and any forward gear clears it, so it marks a
    // bike that came to rest and is now in reverse.
    if (speed < 1) Backward = true;
    if (currentGear != 0) Backward = false;
    // WheelPass brakes on a negative throttle, so pulling back in reverse has to become positive
    // to drive. The test can pass only with a negative gears[0]: with -2 the turn applies below
    // speed 20, and above that pulling back brakes.
    if (currentGear == 0 && Backward && speed < -10 * s.gears[0]) accel = -accel;
    // 7: the wheel speed the motor still pushes toward.
    wantedRPM = 0.1f * kMaxRPM * accel + 0.9f * wantedRPM;
    // 8: both wheels.
    float rpmSum = 0;
    int rpmCount = 0;
    WheelPass(rpmSum, rpmCount);
    // 9: engine speed.
    const float average = rpmCount > 1 ? rpmSum / float(rpmCount) : rpmSum;
    // Each step takes over only a twentieth of the new value, so the engine speed changes smoothly
    // across a gear shift.
    motorRPM = 0.95f * motorRPM + 0.05f * std::abs(average * s.gears[size_t(currentGear)]);
    if (motorRPM > kMaxRPM) motorRPM = kCappedRPM;
    // 10, 11.
    TorqueAndSteer();
    EngineSound();
}

// --- contacts --------------------------------------------------------------------------------------------

void BikeControl_Bike::OnCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject();
    // Contacts are ignored while the component is off, as it is on a bike the player has left, and
    // so are those with objects tagged "Player".
    if (!enabled || (other && other->CompareTag("Player"))) return;
    SoundManager* sm = SoundManager::Instance.get();
    if (speed > kHitSpeed) {
        AIManager* ai = AIManager::Instance.get();
        const bool enemy = other && other->CompareTag("Enemy");
        if (enemy)
            if (auto* npc = other->GetComponent<AI_Health>()) npc->VehicleHit();
        for (const ContactPoint& p : c.contacts) {
            if (!ai) break;
            if (enemy) ai->PlayBloodHit_Particle(p.point);
            else ai->PlayVehicleHit_Particle(p.point);
        }
        if (sm) sm->PlayVehicleSFX(sm->hitObject, 0.5f);
    }
    // Up to 40 a contact costs no health. Faster ones do, and clearing the latch here makes the
    // several contacts of one accident count once.
    if (speed <= kHeavySpeed || !once) return;
    once = false;
    // At speed 80, a throttle of -1 with steer at 0.95 passes as a heavy hit; with steer at 0.5 it
    // is a crash.
    const bool savedByBrakes = (brake || accel <= kHardBrake) && std::abs(steer) >= kHardSteer;
    if (speed > kCrashSpeed && !savedByBrakes) {
        if (sm) sm->PlayVehicleSFX(sm->crash, 1);
        if (AIVScript) {
            // Both outcomes cost the same health, but only a crash sets vehicle_Crashed. Passing
            // true for the player means that a blast from this damage does not call SetWanted.
            AIVScript->ReduceVehicle_Health(AIVScript->crashDamage, false, true);
            AIVScript->vehicle_Crashed = true;
        }
        return;
    }
    if (sm) sm->PlayVehicleSFX(sm->hitObject, 1);
    if (AIVScript) AIVScript->ReduceVehicle_Health(AIVScript->crashDamage, false, true);
}

void BikeControl_Bike::reflect(Reflect& r) {
    r.field("once", once);
    r.field("onceTimer", onceTimer);
    r.field("bikeWheels", bikeWheels);
    r.field("bikeLights", bikeLights);
    r.field("bikeSetting", bikeSetting);
    r.field("grounded", grounded);
    r.field("MotorRotation", MotorRotation);
    r.field("crash", crash);
    r.field("steer", steer);
    r.field("brake", brake);
    r.field("slip", slip);
    r.field("Backward", Backward);
    r.field("steer2", steer2);
    r.field("accel", accel);
    r.field("shifmotor", shifmotor);
    r.field("curTorque", curTorque);
    r.field("powerShift", powerShift);
    r.field("shift", shift);
    r.field("flipRotate", flipRotate);
    r.field("speed", speed);
    r.field("shiftDelay", shiftDelay);
    r.field("currentGear", currentGear);
    r.field("NeutralGear", NeutralGear);
    r.field("motorRPM", motorRPM);
    r.field("wantedRPM", wantedRPM);
    r.field("w_rotate", w_rotate);
    r.field("shifting", shifting);
    r.field("Wheelie", Wheelie);
    r.field("wheels", wheels);
    r.method("SetVehicle_Player", &BikeControl_Bike::SetVehicle_Player);
    r.method("ShiftUp", &BikeControl_Bike::ShiftUp);
    r.method("ShiftDown", &BikeControl_Bike::ShiftDown);
    r.method("CrashBike", &BikeControl_Bike::CrashBike);
}
