/*
 * Simulates a four-wheeled car in the fixed step: it reads input, shifts gears, works out brakes,
 * slip and nitro per wheel, derives the engine speed, then applies torque and steering.
 * AIVehicle's status gates this: EmptyOff skips the step, and the controls are read only under
 * Player. SetUP_Vehicle fills the wheel entries that the step works on. The order in FixedUpdate
 * matters, because later stages use or override what earlier ones wrote. Collisions reduce the
 * other car's grip through slip2, and heavy ones loosen parts that Reset_DetachObjects puts back.
 */
#include "game/vehicles/VehicleControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WheelHit.h"
#include "game/frame/SoundManager.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"
#include "game/population/Rewards.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarWheel.h"
#include "game/vehicles/DetachObjects.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/Gearbox.h"

using namespace engine;

namespace {

// Body speed to the speed the game shows and compares.
constexpr float kSpeedScale = 2.7f;
// Engine speed at full throttle that the wheels are driven toward, and the cap and value it drops to.
constexpr float kMaxRPM = 5500;
constexpr float kCappedRPM = 5200;
// Brake torque of a rolling wheel with no throttle, of a wheel past the speed limit, and of a parked car.
constexpr float kRollingBrake = 1000;
constexpr float kLimitBrake = 2000;
constexpr float kParkedBrake = 20000;
// Downward push per wheel in the air, so a car lands rather than floats.
constexpr float kAirDownForce = 5000;
// Speeds above which a contact counts, and above which it is a heavy crash.
constexpr float kHitSpeed = 20;
constexpr float kCrashSpeed = 40;
// Seconds of player driving after a heavy crash before another one can do damage or loosen a part.
constexpr float kCrashCoolDown = 3;

// Depends on SetUP_Vehicle storing the front wheels at 0 and 1 and the back wheels at 2 and 3.
bool is_rear(size_t index) { return index >= 2; }

} // namespace

void VehicleControl::ConnectWheel::reflect(Reflect& r) {
    r.field("frontWheelDrive", frontWheelDrive);
    r.field("frontRight", frontRight);
    r.field("frontLeft", frontLeft);
    r.field("backWheelDrive", backWheelDrive);
    r.field("backRight", backRight);
    r.field("backLeft", backLeft);
}

void VehicleControl::WheelSetting::reflect(Reflect& r) {
    r.field("Radius", Radius);
    r.field("Weight", Weight);
    r.field("Distance", Distance);
}

void VehicleControl::CarWheels::reflect(Reflect& r) {
    r.field("wheels", wheels);
    r.field("setting", setting);
}

void VehicleControl::CarLights::reflect(Reflect& r) {
    r.field("brakeLights", brakeLights);
    r.field("reverseLights", reverseLights);
    r.field("lightIntensity", lightIntensity);
}

void VehicleControl::CarSetting::reflect(Reflect& r) {
    r.field("showNormalGizmos", showNormalGizmos);
    r.field("carSteer", carSteer);
    r.field("springs", springs);
    r.field("dampers", dampers);
    r.field("carPower", carPower);
    r.field("shiftPower", shiftPower);
    r.field("brakePower", brakePower);
    r.field("shiftCentre", shiftCentre);
    r.field("maxSteerAngle", maxSteerAngle);
    r.field("shiftDownRPM", shiftDownRPM);
    r.field("shiftUpRPM", shiftUpRPM);
    r.field("idleRPM", idleRPM);
    r.field("stiffness", stiffness);
    r.field("automaticGear", automaticGear);
    r.field("gears", gears);
    r.field("LimitBackwardSpeed", LimitBackwardSpeed);
    r.field("LimitForwardSpeed", LimitForwardSpeed);
}

void VehicleControl::WheelComponent::reflect(Reflect& r) {
    r.field("wheel", wheel);
    r.field("collider", collider);
    r.field("startPos", startPos);
    r.field("rotation", rotation);
    r.field("rotation2", rotation2);
    r.field("maxSteer", maxSteer);
    r.field("drive", drive);
    r.field("pos_y", pos_y);
}

// --- hand-over and gears ---------------------------------------------------------------------------------

void VehicleControl::SetVehicle_Player(bool active) {
    if (active) {
        if (Engine_AudioSourec) Engine_AudioSourec->mute = false;
        if (AIVScript) AIVScript->vehicleStatus = VehicleStatus::Player;
        enabled = true;
        return;
    }
    if (AIVScript) AIVScript->vehicleStatus = VehicleStatus::EmptyOff;
    if (Engine_AudioSourec) Engine_AudioSourec->mute = true;
    brake = true;
    accel = 0;
    // Disabling the component stops the step, so the parked state has to be written into the
    // colliders here, where it stays while the car is empty.
    for (WheelComponent& w : wheels) {
        if (!w.collider) continue;
        w.collider->motorTorque = 0;
        w.collider->brakeTorque = kParkedBrake;
    }
    enabled = false;
}

// Built anew for each call. The gear, the neutral flag and the delay are passed by reference, so
// the box changes this car's own fields.
Gearbox VehicleControl::gearbox() {
    return Gearbox{currentGear, NeutralGear, shiftDelay, carSetting.automaticGear, int(carSetting.gears.size())};
}

void VehicleControl::ShiftUp() {
    // A refused change makes no sound. In a manual box the step from reverse into neutral counts
    // as a change and is heard too.
    if (!gearbox().ShiftUp(Time::timeSinceLevelLoad)) return;
    if (SM) SM->PlayVehicleSFX(SM->switchGear, 0.15f);
}

void VehicleControl::ShiftDown() { gearbox().ShiftDown(Time::timeSinceLevelLoad); }

// --- authoring -------------------------------------------------------------------------------------------

VehicleControl::WheelComponent VehicleControl::SetWheelComponent(Transform* wheel, float maxSteer, bool drive,
                                                                  float /*pos_y*/) {
    WheelComponent w;
    // A missing mesh gives an entry without a collider, which the wheel loops skip.
    if (!wheel) return w;
    const std::string name = wheel->gameObject()->name + kColliderSuffix;
    Transform* car = transform();
    // Looked up by name, so running the set-up again reuses the holder and its collider instead of
    // adding a second pair.
    Transform* holder = car->Find(name);
    if (!holder) holder = GameObject::Create(name, car)->transform();
    holder->SetParent(car);
    // The holder takes its position from the wheel but its rotation from the car, so a mesh
    // modelled with a turn of its own does not tilt the collider.
    holder->set_position(wheel->position());
    holder->set_eulerAngles(car->eulerAngles());
    auto* collider = holder->gameObject()->GetComponent<WheelCollider>();
    if (!collider) collider = holder->gameObject()->AddComponent<WheelCollider>();
    w.wheel = wheel;
    w.collider = collider;
    w.drive = drive;
    w.maxSteer = maxSteer;
    // The mounting height in the car's space: GroundEffects lets the mesh rise no higher than
    // pos_y and measures its drop in the air from startPos.y.
    w.startPos = holder->localPosition();
    w.pos_y = w.startPos.y;
    return w;
}

void VehicleControl::SetUP_Vehicle() {
    const ConnectWheel& c = carWheels.wheels;
    wheels[0] = SetWheelComponent(c.frontRight.get(), carSetting.maxSteerAngle, c.frontWheelDrive, 0);
    wheels[1] = SetWheelComponent(c.frontLeft.get(), carSetting.maxSteerAngle, c.frontWheelDrive, 0);
    // A steering limit of 0 lets TorqueAndSteer run one formula for all the wheels while the back
    // ones stay straight.
    wheels[2] = SetWheelComponent(c.backRight.get(), 0, c.backWheelDrive, 0);
    wheels[3] = SetWheelComponent(c.backLeft.get(), 0, c.backWheelDrive, 0);
    const WheelSetting& s = carWheels.setting;
    for (WheelComponent& w : wheels) {
        WheelCollider* col = w.collider.get();
        if (!col) continue;
        col->suspensionDistance = s.Distance;
        col->suspensionSpring.spring = carSetting.springs;
        col->suspensionSpring.damper = carSetting.dampers;
        col->radius = s.Radius;
        col->mass = s.Weight;
        col->forwardFriction.asymptoteValue = 5000;
        col->forwardFriction.extremumSlip = 2;
        col->forwardFriction.asymptoteSlip = 20;
        col->forwardFriction.stiffness = carSetting.stiffness;
        col->sidewaysFriction.asymptoteValue = 7500;
        col->sidewaysFriction.asymptoteSlip = 2;
        col->sidewaysFriction.stiffness = carSetting.stiffness;
    }
    // The automatic branches of the gearbox never touch this flag, so one left on would hold the
    // motor torque at 0.
    if (carSetting.automaticGear) NeutralGear = false;
    // The rest pose from which FixedUpdate turns the steering wheel.
    if (carSetting.carSteer) steerCurAngle = carSetting.carSteer->localEulerAngles();
    // Set-up leaves the car switched off; SetVehicle_Player(true) turns the component on.
    enabled = false;
    Log::info("Set Vehicle completed");
}

void VehicleControl::Disable_CarWheels() {
    // CarWheel and WheelPass both write the wheel mesh's pose, so CarWheel is switched off to
    // leave one writer.
    const ConnectWheel& c = carWheels.wheels;
    for (const Ref<Transform>* t : {&c.frontRight, &c.frontLeft, &c.backRight, &c.backLeft})
        if (*t)
            if (auto* cw = (*t)->gameObject()->GetComponent<CarWheel>()) cw->enabled = false;
}

void VehicleControl::SetAuto_Front_Wheel() {
    WheelCollider* fr = wheels[0].collider.get();
    WheelCollider* fl = wheels[1].collider.get();
    if (!fr || !fl) return;
    // Height and z come from the right wheel for both, so the pair ends level, 0.7 units to either
    // side of the car's centre line.
    const Vector3 at = fr->transform()->localPosition();
    fr->transform()->set_localPosition({0.7f, at.y, at.z});
    fl->transform()->set_localPosition({-0.7f, at.y, at.z});
}

// --- lifecycle -------------------------------------------------------------------------------------------

void VehicleControl::Awake() {
    AIVScript = GetComponent<AIVehicle>();
    myRigidbody = GetComponent<Rigidbody>();
}

void VehicleControl::Start() {
    SM = SoundManager::Instance;
    // The step does not run for an empty car, so Lights would never darken these.
    if (AIVScript && AIVScript->vehicleStatus == VehicleStatus::EmptyOff) {
        for (auto* list : {&carLights.brakeLights, &carLights.reverseLights})
            for (const Ref<Light>& l : *list)
                if (l) l->enabled = false;
    }
    // Assigned as the centre of mass itself, not added to the one the body had.
    if (myRigidbody) myRigidbody->centerOfMass = carSetting.shiftCentre;
    slip = 1.5f;
}

void VehicleControl::Update() {
    if (!AIVScript || AIVScript->vehicleStatus != VehicleStatus::Player) return;
    // AIVehicle gets a copy of the gear and engine state once a frame, only while the player
    // drives.
    AIVScript->automaticGear = carSetting.automaticGear;
    AIVScript->neutralGear = NeutralGear;
    AIVScript->currentGear = currentGear;
    AIVScript->motorRPM = motorRPM;
    AIVScript->powerShift = powerShift;
    // Key presses are read here and not in FixedUpdate, because a key-down lasts one frame and a
    // fixed step could miss it or see it twice.
    if (!carSetting.automaticGear) {
        if (Input::GetKeyDown("PageUp")) ShiftUp();
        if (Input::GetKeyDown("PageDown")) ShiftDown();
    }
    // Re-arms the heavy crash in OnCollisionEnter. The early return above means that this time
    // stands still while the player is not driving.
    if (!once) {
        onceTimer += Time::deltaTime;
        if (onceTimer > kCrashCoolDown) {
            onceTimer = 0;
            once = true;
        }
    }
}

// --- the physics step ------------------------------------------------------------------------------------

void VehicleControl::ReadInput() {
    const bool driven = carWheels.wheels.frontWheelDrive || carWheels.wheels.backWheelDrive;
    // Any status but Player gets neutral input, which also clears what the last drive left behind.
    if (AIVScript->vehicleStatus != VehicleStatus::Player) {
        shift = false;
        steer = 0;
        accel = 0;
        brake = false;
        return;
    }
    // With no driven axle the controls are not read and the fields keep their values.
    if (!driven) return;
    const ControlMode mode = GameControl::manager ? GameControl::manager->controlMode : ControlMode::simple;
    if (mode == ControlMode::touch) {
        accel = GameControl::accelFwd != 0 ? GameControl::accelFwd : GameControl::accelBack;
        // Limits the change per step: from the centre to a value of 1 takes 15 steps here, against
        // 10 at the keyboard's rate of 0.1.
        steer = Mathf::MoveTowards(steer, GameControl::steerAmount, 0.07f);
        brake = GameControl::brake;
        shift = GameControl::shift;
    } else if (mode == ControlMode::simple) {
        accel = 0;
        brake = false;
        steer = Mathf::MoveTowards(steer, Input::GetAxis("Horizontal"), 0.1f);
        accel = Input::GetAxis("Vertical");
        brake = Input::GetButton("Jump");
        shift = GameControl::shift;
    }
}

void VehicleControl::AutomaticGearbox() {
    // The first two branches change direction, and only below speed 5. A negative accel in first
    // gear at speed 20 therefore shifts nothing and just brakes. The other two follow the engine
    // speed, and the down-shift needs second gear or higher so that a slowing car does not slip
    // into reverse.
    if (currentGear == 0 && accel > 0) {
        if (speed < 5) ShiftUp();
    } else if (currentGear == 1 && accel < 0) {
        if (speed < 5) ShiftDown();
    } else if (motorRPM > carSetting.shiftUpRPM && accel > 0 && speed > 10 && !brake) {
        ShiftUp();
    } else if (motorRPM < carSetting.shiftDownRPM && currentGear >= 2) {
        ShiftDown();
    }
}

void VehicleControl::Lights() {
    auto ramp = [&](const std::vector<Ref<Light>>& lights, float target) {
        for (const Ref<Light>& l : lights) {
            if (!l) continue;
            // A light fades by 0.5 per step and is switched off once it reaches exactly 0.
            l->intensity = Mathf::MoveTowards(l->intensity, target, 0.5f);
            l->enabled = l->intensity != 0;
        }
    };
    const float on = carLights.lightIntensity;
    // FixedUpdate has already flipped accel for driving in reverse, so a negative value here means
    // braking. The lights also stay on while the car stands.
    ramp(carLights.brakeLights, brake || accel < 0 || speed < 1 ? on : 0);
    ramp(carLights.reverseLights, speed > 2 && currentGear == 0 ? on : 0);
}

void VehicleControl::Nitro(float dt) {
    // WheelPass calls this for each wheel, so the rates add up. With four wheels a full charge of
    // 100 drains at 40 a second, in 2.5 seconds, and refills at 20 a second, in 5.
    ParticleSystem* flames[2] = {carParticles.shiftParticle1.get(), carParticles.shiftParticle2.get()};
    AudioSource* sound = SM ? SM->nitro.get() : nullptr;
    const bool burning = shift && currentGear >= 2 && speed > 50 && shifmotor && !brake && accel > -1 &&
                         std::abs(steer) < 0.5f;
    if (burning) {
        // An empty charge opens the latch, so the next call takes the refill path below even if
        // the button is still held.
        if (powerShift == 0) shifmotor = false;
        powerShift = Mathf::MoveTowards(powerShift, 0, 10 * dt);
        if (sound) {
            sound->volume = Mathf::Lerp(sound->volume, 1, 10 * dt);
            if (!sound->isPlaying()) sound->Play();
        }
        curTorque = powerShift > 0 ? carSetting.shiftPower : carSetting.carPower;
        for (ParticleSystem* f : flames)
            if (f) f->emission.rateOverTime = Mathf::Lerp(f->emission.rateOverTime, powerShift > 0 ? 50 : 0, 10 * dt);
        return;
    }
    // Burning is allowed again only above 20; without this gap an empty charge would flicker
    // between burning and refilling.
    if (powerShift > 20) shifmotor = true;
    if (sound) {
        sound->volume = Mathf::MoveTowards(sound->volume, 0, 2 * dt);
        if (sound->volume == 0) sound->Stop();
    }
    // Both copies have to be cleared: ReadInput reloads shift from the static field each step, so
    // clearing the member alone would bring the request back.
    shift = false;
    GameControl::shift = false;
    powerShift = Mathf::MoveTowards(powerShift, 100, 5 * dt);
    curTorque = carSetting.carPower;
    for (ParticleSystem* f : flames)
        if (f) f->emission.rateOverTime = Mathf::Lerp(f->emission.rateOverTime, 0, 10 * dt);
}

void VehicleControl::GroundEffects(size_t index, WheelComponent& w, const WheelHit* hit, float dt) {
    Transform* mesh = w.wheel.get();
    WheelCollider* col = w.collider.get();
    GameObject* smoke = Particle[index].get();
    // Starts from the mesh's present height, which the grounded branch corrects by the measured
    // gap.
    float height = mesh->localPosition().y;
    if (hit) {
        if (carParticles.brakeParticlePerfab) {
            // The effect object is made on the wheel's first ground contact, then kept in Particle
            // and reused.
            if (!smoke) {
                smoke = Instantiate(carParticles.brakeParticlePerfab, mesh->position(), Quaternion::identity(),
                                    transform());
                auto* src = smoke->GetComponent<AudioSource>();
                if (!src) src = smoke->AddComponent<AudioSource>();
                src->volume = 0.2f;
                src->maxDistance = 50;
                src->spatialBlend = 1;
                src->dopplerLevel = 5;
                src->rolloff = AudioRolloffMode::Linear;
                Particle[index] = smoke;
            }
            const std::vector<AIManager::HitGround>* grounds = AIManager::Instance ? &AIManager::Instance->hitGround
                                                                                   : nullptr;
            const bool grass = hit->collider && hit->collider->CompareTag("grass");
            const AIManager::HitGround* S = nullptr;
            // Entry 1 serves ground tagged grass and entry 0 everything else. If the list is too
            // short S stays null, and the clip and colour are left as they are.
            if (grounds && grounds->size() > (grass ? 1u : 0u)) S = &(*grounds)[grass ? 1 : 0];
            auto* src = smoke->GetComponent<AudioSource>();
            auto* ps = smoke->GetComponent<ParticleSystem>();
            if (S && src) {
                // The brake sound is set at once, but the change back waits until the source has
                // stopped playing, so a skid is not cut short.
                if ((brake || std::abs(hit->sidewaysSlip) > 0.5f) && speed > 1) {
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
            // Ground marked `grounded` gives its effect just from rolling faster than 5. Elsewhere
            // it takes the hand brake or a sideways slip above 0.6.
            if (S && S->grounded && speed > 5 && !brake) {
                play(0.2f);
            } else if ((brake || std::abs(hit->sidewaysSlip) > 0.6f) && speed > 1) {
                // Front wheels start the effect only while accel is negative; otherwise theirs is
                // left as it was.
                if (accel < 0 || is_rear(index)) play(0.3f);
            } else {
                if (ps) ps->emission.enabled = false;
                if (src) src->volume = Mathf::Lerp(src->volume, 0, 10 * dt);
            }
        }
        const float xs = transform()->localScale().x;
        // Dividing by the scale makes the distance below come out in the car's local units, like
        // the mesh height. A scale of 0 is replaced by 1 to avoid dividing by zero.
        const Vector3 up = transform()->up() / (xs != 0 ? xs : 1.0f);
        const float d = Vector3::Dot(mesh->position() - hit->point, up);
        // d is how far the wheel centre is above the contact point, and it should equal the
        // radius. With d at 0.5 and a radius of 0.4 the mesh moves down 0.1.
        height = Mathf::Clamp(height - (d - col->radius), -10.0f, w.pos_y);
    } else {
        if (smoke)
            if (auto* ps = smoke->GetComponent<ParticleSystem>()) ps->emission.enabled = false;
        // In the air the wheel hangs a full suspension travel below its mounting point. The push
        // is added per wheel, so four wheels off the ground make 20000.
        height = w.startPos.y - carWheels.setting.Distance;
        if (myRigidbody) myRigidbody->AddForce(Vector3{0, -kAirDownForce, 0});
    }
    const Vector3 at = mesh->localPosition();
    mesh->set_localPosition({at.x, height, at.z});
}

// Updates each wheel's friction, brakes and looks, and adds the speeds of the driven ones to
// rpmSum and rpmCount for FixedUpdate. slip, w_rotate and the nitro state belong to the whole car,
// so they change once per wheel within a single step, and a wheel sees what the one before it
// left.
void VehicleControl::WheelPass(float& rpmSum, int& rpmCount) {
    const float dt = Time::deltaTime;
    const bool hasNitro = AIVScript->hasNitro;
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelComponent& w = wheels[i];
        WheelCollider* col = w.collider.get();
        if (!col || !w.wheel) continue;
        // 8a: the engine's sample of this wheel.
        if (w.drive) {
            // In neutral, or with the hand brake on in reverse or first, the engine follows the
            // throttle instead of the wheel.
            rpmSum += NeutralGear || (brake && currentGear <= 1) ? accel * carSetting.idleRPM : col->rpm();
            ++rpmCount;
        }
        // 8b: brakes and slip.
        const bool braking = (brake && (accel < 0 || is_rear(i))) || (!brake && accel < 0);
        // The hand brake acts on the back wheels, and on the front ones only with a negative
        // accel; without it a negative accel brakes all four. A front wheel under the hand brake
        // alone takes neither branch and keeps its last brake torque.
        if (braking) {
            // Throttle against the hand brake drives slip toward 5, which cuts the grip and lets
            // the tail slide. Otherwise slip eases toward 1, faster when the car is nearly still.
            if (brake && accel > 0) slip = Mathf::Lerp(slip, 5, 0.01f * accel);
            else slip += (1 - slip) * (speed > 1 ? 0.002f : 0.02f);
            wantedRPM = 0;
            col->brakeTorque = carSetting.brakePower;
            // w_rotate is the angle last saved by an unbraked wheel; going back to it each step
            // makes a braked wheel look locked.
            w.rotation = w_rotate;
        } else if (!brake) {
            col->brakeTorque = accel == 0 || NeutralGear ? kRollingBrake : 0;
            // Less slip means more grip. A standing car tends to 0.01, a moving one to 1.5, and
            // above speed 100 the target is 1 plus the steering, so driving straight grips best
            // there.
            const float target = speed > 100 ? std::abs(steer) + 1 : speed > 0 ? 1.5f : 0.01f;
            slip += (target - slip) * 0.02f;
            w_rotate = w.rotation;
        }
        // 8c: grip.
        const float grip = carSetting.stiffness / (slip + slip2);
        // slip at 1.5 and slip2 at 0 leave two thirds of the stiffness; a hard hit that sets slip2
        // to 10 leaves it divided by 11.5.
        col->forwardFriction.stiffness = grip;
        col->sidewaysFriction.stiffness = grip;
        col->sidewaysFriction.extremumSlip = std::abs(steer) + 0.3f;
        // The value feeds back into itself: above speed 50 it grows step by step up to 3, below 50
        // it shrinks to 1.
        col->sidewaysFriction.extremumValue = Mathf::Clamp(col->sidewaysFriction.extremumValue * speed / 50, 1.0f, 3.0f);
        // 8d: nitro, once per wheel.
        if (hasNitro) Nitro(dt);
        // 8e: the mesh rolls and steers.
        w.rotation = Mathf::Repeat(w.rotation + dt * col->rpm() * 6, 360);
        // The roll above uses 6 to turn revolutions a minute into degrees a second, 360 / 60. The
        // steering angle closes a tenth of its gap per step, so the mesh turns smoothly.
        w.rotation2 += (col->steerAngle - w.rotation2) * 0.1f;
        w.wheel->set_localRotation(Quaternion::Euler(w.rotation, w.rotation2, 0));
        // 8f, 8g: smoke, sounds and the mesh's height.
        WheelHit hit;
        const bool grounded = col->GetGroundHit(hit);
        GroundEffects(i, w, grounded ? &hit : nullptr, dt);
    }
}

void VehicleControl::TorqueAndSteer() {
    const std::vector<float>& gears = carSetting.gears;
    // Needs an entry in gears for the current gear, as does the engine speed in FixedUpdate.
    const float ratio = gears[size_t(currentGear)];
    for (WheelComponent& w : wheels) {
        WheelCollider* col = w.collider.get();
        if (!col) continue;
        if (w.drive) {
            // A wheel already turning faster than wantedRPM gets no more drive. The sizes are
            // compared, so this holds in reverse too.
            if (std::abs(col->rpm()) > std::abs(wantedRPM)) {
                col->motorTorque = 0;
            } else if (brake || accel == 0 || NeutralGear) {
                col->motorTorque = 0;
            } else if ((speed < carSetting.LimitForwardSpeed && currentGear > 0) ||
                       (speed < carSetting.LimitBackwardSpeed && currentGear == 0)) {
                // Keeping 0.9 of the last torque makes the drive build up: 1, 1.9, then 2.71 times
                // curTorque * ratio, tending to 10 times if nothing cuts it.
                col->motorTorque = curTorque * ratio + 0.9f * col->motorTorque;
            } else {
                col->motorTorque = 0;
                // Overrides the brake torque that WheelPass set earlier in the same step, so this
                // has to run after it.
                col->brakeTorque = kLimitBrake;
            }
        }
        // Under the hand brake, or after a hard hit from another car, the wheels follow the
        // steering by only 2 percent of the gap per step. The value of 2 set by OnCollisionStay is
        // not enough to trigger this.
        if (brake || slip2 > 2) {
            col->steerAngle += (steer * w.maxSteer - col->steerAngle) * 0.02f;
        } else {
            const float m = carSetting.maxSteerAngle;
            // Steering narrows with speed. With a maxSteerAngle of 25, full steering gives 25
            // degrees up to speed 25 and 12.5 degrees at speed 50.
            col->steerAngle = steer * w.maxSteer / Mathf::Clamp(speed / m, 1.0f, m);
        }
    }
}

void VehicleControl::EngineSound() {
    AudioSource* src = Engine_AudioSourec.get();
    if (!src) return;
    const CarSetting& s = carSetting;
    // Gives a pitch of 0.6 at idleRPM and 1.1 at shiftUpRPM, so the two settings must differ.
    src->pitch = Mathf::Clamp((motorRPM - s.idleRPM) / (s.shiftUpRPM - s.idleRPM) * 0.5f + 0.6f, 0.0f, 10.0f);
    // An idling engine tends to a volume of 0.5, and the throttle adds up to its own size.
    src->volume = Mathf::MoveTowards(src->volume, std::abs(accel) + 0.5f, 0.01f);
}

void VehicleControl::FixedUpdate() {
    // AIVScript and myRigidbody are checked once here; ReadInput and WheelPass then use AIVScript
    // without a test.
    if (!AIVScript || AIVScript->vehicleStatus == VehicleStatus::EmptyOff || !myRigidbody) return;
    // 1: speed and slip bookkeeping.
    speed = myRigidbody->velocity().magnitude() * kSpeedScale;
    AIVScript->vehicleSpeed = speed;
    // Losing more than 10 within one step is taken as an impact: falling from 60 to 45 sets slip
    // to 60 / 15 = 4, and the car slides.
    if (speed < lastSpeed - 10 && slip < 10) slip = lastSpeed / 15;
    lastSpeed = speed;
    // The grip lost to another car's hit comes back by 0.1 a step, so the largest value of 10
    // takes 100 steps.
    if (slip2 != 0) slip2 = Mathf::MoveTowards(slip2, 0, 0.1f);
    // 2, 3: input and the steering wheel.
    ReadInput();
    if (Transform* wheel = carSetting.carSteer.get())
        wheel->set_localEulerAngles({steerCurAngle.x, steerCurAngle.y, steerCurAngle.z - 120 * steer});
    // 4, 5: the gearbox and the reversing latch.
    if (carSetting.automaticGear) AutomaticGearbox();
    // In reverse gear the latch closes only once the car has almost stopped; until then a negative
    // accel still brakes the forward roll.
    if (speed < 1) Backward = true;
    if (currentGear != 0) Backward = false;
    const std::vector<float>& gears = carSetting.gears;
    // The flip makes the back pedal act as throttle, while the negative ratio supplies the
    // direction. With a reverse ratio of -3 it applies below speed 30; beyond that accel stays
    // negative and brakes.
    if (currentGear == 0 && Backward && speed < -10 * gears[0]) accel = -accel;
    // 6, 7: lights and the wheel speed the motor still pushes toward.
    Lights();
    // Moves a tenth of the way per step: full throttle from rest gives 550, then 1045, tending to
    // 5500. WheelPass resets it to 0 while a wheel brakes.
    wantedRPM = 0.1f * kMaxRPM * accel + 0.9f * wantedRPM;
    // 8: every wheel in turn.
    float rpmSum = 0;
    int rpmCount = 0;
    WheelPass(rpmSum, rpmCount);
    // 9: engine speed.
    const float average = rpmCount > 1 ? rpmSum / float(rpmCount) : rpmSum;
    // Takes in 5 percent of the new reading per step. The absolute value keeps the engine speed
    // positive with a negative reverse ratio.
    motorRPM = 0.95f * motorRPM + 0.05f * std::abs(average * gears[size_t(currentGear)]);
    // Falling back below the cap makes the engine speed bounce at the limit instead of sticking
    // there.
    if (motorRPM > kMaxRPM) motorRPM = kCappedRPM;
    // 10, 11.
    TorqueAndSteer();
    EngineSound();
}

// --- contacts --------------------------------------------------------------------------------------------

void VehicleControl::OnCollisionEnter(const Collision& c) {
    // A parked car is disabled, so it ignores the contact, as does one moving at speed 20 or less.
    if (!enabled || speed <= kHitSpeed) return;
    GameObject* other = c.gameObject();
    AIManager* ai = AIManager::Instance.get();
    const bool enemy = other && other->CompareTag("Enemy");
    if (enemy)
        if (auto* npc = other->GetComponent<AI_Health>()) npc->VehicleHit();
    for (const ContactPoint& p : c.contacts) {
        if (!ai) break;
        if (enemy) ai->PlayBloodHit_Particle(p.point);
        else ai->PlayVehicleHit_Particle(p.point);
    }
    if (SM) SM->PlayVehicleSFX(SM->hitObject, 0.5f);
    Transform* root = c.transform() ? c.transform()->root() : nullptr;
    if (auto* car = root ? root->gameObject()->GetComponent<VehicleControl>() : nullptr; car && car != this) {
        // It is the other car that loses grip, by the force of the contact up to 10; this one only
        // has its motion damped.
        car->slip2 = std::min(c.relativeVelocity.magnitude(), 10.0f);
        if (myRigidbody) {
            const Vector3 w = myRigidbody->angularVelocity();
            // Pitch and roll are halved and reversed while the yaw is only halved. Together with
            // the halved vertical speed this keeps cars from flipping or climbing over each other.
            myRigidbody->set_angularVelocity({-0.5f * w.x, 0.5f * w.y, -0.5f * w.z});
            Vector3 v = myRigidbody->velocity();
            v.y *= 0.5f;
            myRigidbody->set_velocity(v);
        }
    }
    // `once` stays false until Update has counted the cool-down, so one crash with several
    // contacts is charged a single time.
    if (speed > kCrashSpeed && once) {
        once = false;
        if (SM) SM->PlayVehicleSFX(SM->hitObject, 1);
        // A heavy crash knocks loose a part at the end that led: the front in a forward gear, the back in reverse.
        if (!NeutralGear) {
            auto& list = currentGear > 0 ? frontDetachs : backDetachs;
            // With an empty list any index is out of range, and DetachFrom ignores it.
            DetachFrom(list, Random::Range(0, int(list.size())));
        }
        if (AIVScript) AIVScript->ReduceVehicle_Health(AIVScript->crashDamage, false, true);
    }
}

// --- loose parts -----------------------------------------------------------------------------------------

void VehicleControl::DetachFrom(std::vector<Ref<DetachObjects>>& list, int index) {
    if (index < 0 || index >= int(list.size())) return;
    if (DetachObjects* part = list[size_t(index)].get()) part->ActivateDetach();
    // Remembered for Reset_DetachObjects. A part picked twice is listed twice, and the second
    // reset just restores the same pose.
    tempDetachs.push_back(list[size_t(index)]);
}

void VehicleControl::ActivateRandomDetach(Transform* tf) {
    if (!tf) return;
    const Vector3 d = (tf->position() - transform()->position()).normalized();
    // A positive dot product means that the given point lies ahead of the car; level with the car
    // or behind it picks a back part.
    auto& list = Vector3::Dot(d, transform()->forward()) > 0 ? frontDetachs : backDetachs;
    if (list.empty()) return;
    DetachFrom(list, Random::Range(0, int(list.size())));
}

void VehicleControl::Activate_SpecificDetach(bool front, int index) {
    auto& list = front ? frontDetachs : backDetachs;
    // Checked here as well as in DetachFrom, because a part asked for by number deserves a warning
    // when it does not exist.
    if (index < 0 || index >= int(list.size())) {
        Log::warning("No " + std::string(front ? "front" : "back") + " part " + std::to_string(index) + " to detach on " +
                     gameObject()->name);
        return;
    }
    DetachFrom(list, index);
}

void VehicleControl::Reset_DetachObjects() {
    for (auto& part : tempDetachs)
        if (part) part->ResetDetach();
    // Emptied so that the next repair touches only parts loosened after this one.
    tempDetachs.clear();
}

void VehicleControl::OnCollisionStay(const Collision& c) {
    if (!enabled || speed <= kHitSpeed) return;
    Transform* root = c.transform() ? c.transform()->root() : nullptr;
    // While the cars rub, the value is set to 2 again on each call; left alone it would fade by
    // 0.1 a step and the grip would return.
    if (auto* car = root ? root->gameObject()->GetComponent<VehicleControl>() : nullptr; car && car != this)
        car->slip2 = 2;
}

void VehicleControl::OnTriggerEnter(Collider& other) {
    // Only an enabled car collects rewards, so one rolling into a parked car stays where it is.
    if (!enabled || !other.CompareTag("reward")) return;
    if (auto* reward = other.GetComponent<Rewards>()) reward->Collect_Reward();
}

void VehicleControl::reflect(Reflect& r) {
    r.field("once", once);
    r.field("onceTimer", onceTimer);
    r.field("carWheels", carWheels);
    r.field("carLights", carLights);
    r.field("carSetting", carSetting);
    r.field("steer", steer);
    r.field("accel", accel);
    r.field("brake", brake);
    r.field("shifmotor", shifmotor);
    r.field("curTorque", curTorque);
    r.field("powerShift", powerShift);
    r.field("shift", shift);
    r.field("speed", speed);
    r.field("lastSpeed", lastSpeed);
    r.field("shiftDelay", shiftDelay);
    r.field("currentGear", currentGear);
    r.field("NeutralGear", NeutralGear);
    r.field("motorRPM", motorRPM);
    r.field("Backward", Backward);
    r.field("wantedRPM", wantedRPM);
    r.field("w_rotate", w_rotate);
    r.field("slip", slip);
    r.field("slip2", slip2);
    r.field("steerCurAngle", steerCurAngle);
    r.field("wheels", wheels);
    r.method("SetVehicle_Player", &VehicleControl::SetVehicle_Player);
    r.method("Activate_SpecificDetach", &VehicleControl::Activate_SpecificDetach);
    r.method("Reset_DetachObjects", &VehicleControl::Reset_DetachObjects);
    // Worked out on each read, so it follows the list without a stored counter.
    r.property("tempDetachCount", [this] { return int(tempDetachs.size()); });
    r.method("ShiftUp", &VehicleControl::ShiftUp);
    r.method("ShiftDown", &VehicleControl::ShiftDown);
}
