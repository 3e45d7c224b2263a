/*
 * Runs a wanted-level car as two loops that share a few flags. The per-frame loop decides: it
 * removes the car, waits for the officers, brakes by a player on foot, opens the door or starts a
 * timed back-up. The physics loop acts on those decisions, turning isBraking, isReversing and
 * parked into steering, torque and brake on the wheels. Steering is chosen in two passes, first
 * toward the target and then overridden by the sensor rays, with avoiding carried from one step to
 * the next. Once parked is set, pursuit, ramming and driving stop.
 */
#include "game/police/Police_Car.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/police/AI_Police.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace {

constexpr int kAllLayers = ~0;

// A hit without a collider is not ignored, so it counts as an obstacle.
bool ignored(const RaycastHit& hit) {
    GameObject* o = hit.collider ? hit.collider->gameObject() : nullptr;
    return o && (o->CompareTag("Terrain") || o->CompareTag("Player"));
}

// Euler angles run from 0 to 360, so a nose tilted to 350 comes back as -10 and can be tested
// against a range around zero.
float signed_pitch(const Transform& t) {
    float x = t.eulerAngles().x;
    return x > 180 ? x - 360 : x;
}

} // namespace

void Police_Car::Awake() {
    if (AIManager* ai = AIManager::Instance.get()) target = ai->player;
}

// Seated here rather than at creation: the officers' animators take their first state when they wake.
void Police_Car::Start() {
    for (const Ref<AI_Police>& p : {police_1, police_2})
        if (p) p->Sit_Inside_Car();
    if (auto* body = GetComponent<Rigidbody>()) body->centerOfMass = centerOfMass;
}

// The index must be 0 to 3, as nothing checks it; an unset wheel gives null, which callers test
// for.
WheelCollider* Police_Car::wheel(int i) const {
    const Ref<WheelCollider>* all[] = {&wheelFR, &wheelFL, &wheelBR, &wheelBL};
    return all[i]->get();
}

// A back-up cut short by the car's removal ends with it.
void Police_Car::OnDisable() {
    cancel_invoke("BackUp");
    isReversing = false;
}

void Police_Car::Update() {
    AIManager* ai = AIManager::Instance.get();
    if (!ai || (!ai->isWanted && !ai->testingWanted)) {
        Destroy(gameObject());
        return;
    }
    // Tested before parked so that the get-out can finish. A missing officer counts as out, and
    // clearing policeAreInside keeps the door sequence from running again.
    if (policeAreGettingOut) {
        isBraking = true;
        const bool leaving = (police_1 && police_1->gettingOut) || (police_2 && police_2->gettingOut);
        if (!leaving) policeAreGettingOut = policeAreInside = false;
        return;
    }
    if (parked) {
        isBraking = true;
        return;
    }
    Pursue(Time::deltaTime);
}

void Police_Car::Pursue(float dt) {
    AIManager* ai = AIManager::Instance.get();
    Transform* goal = target.get();
    if (!goal) return;
    Transform* t = transform();
    const float d = Vector3::Distance(t->position(), goal->position());
    if (d <= kStopRange) {
        if (!ai->playerIsDriving) {
            isBraking = true;
            if (policeAreInside) {
                // Overwrites whatever the field held, so the wait is kDoorOpenAt. A tilted car
                // keeps counting but leaves the door where it is.
                timeToStop = kDoorOpenAt;
                stopTimer += dt;
                const float pitch = signed_pitch(*t);
                if (stopTimer >= timeToStop && pitch > -kLevelPitch && pitch < kLevelPitch && backDoor) {
                    Quaternion open = Quaternion::Euler(0, kDoorOpenAngle, 0);
                    backDoor->set_localRotation(Quaternion::RotateTowards(backDoor->localRotation(), open, kDoorSpeed * dt));
                    // A turn of -100 degrees about y has a quaternion y of sin(-50°), about
                    // -0.766, just past the -0.76 limit. An open angle under about 99 degrees
                    // would not reach the limit, and the officers would stay seated.
                    if (backDoor->localRotation().y <= kDoorOpenY) {
                        policeAreGettingOut = true;
                        for (const Ref<AI_Police>& p : {police_1, police_2})
                            if (p) p->StartGettingOut();
                    }
                }
            }
        }
    } else {
        stopTimer = 0;
        // Beyond the stop range the brake is released here only for a driving player; one who
        // walks off leaves the car braked until the respawn distance.
        if (isBraking && ai->playerIsDriving) {
            isBraking = false;
            if (backDoor) backDoor->set_localRotation(Quaternion::identity());
        }
        if (d > reSpawn_Dist) {
            ReSpawnPolice_Car();
            return;
        }
    }
    const Vector3 to = goal->position() - t->position();
    dirTotarget = to.magnitude() > 1e-5f ? to.normalized() : Vector3{};
    // The sine-like side of the player: 1 is fully right, -1 fully left, 0 straight ahead or
    // behind.
    dot_RL = Vector3::Dot(t->right(), dirTotarget);
    auto* body = GetComponent<Rigidbody>();
    const float speed = body ? body->velocity().magnitude() : 0;
    // Time spent braking is left out, so waiting beside a player on foot does not count as being
    // stuck.
    if (speed < kStuckSpeed && !isReversing && !isBraking) timer += dt;
    if (timer >= timeTo_Reverse && !isReversing && !isBraking) {
        timer = 0;
        isReversing = true;
        isBraking = false;
        StartBackUp();
    }
}

void Police_Car::StartBackUp() {
    // Steers opposite to the player so that the nose swings toward them while backing: a dot_RL of
    // 0.5 with a 45 degree limit gives -22.5. Torque is set once and holds, because FixedUpdate
    // skips Drive and Brakes while isReversing is set.
    targetSteerAngle = -(dot_RL * maxSteerAngle);
    for (int i = 0; i < 4; ++i)
        if (WheelCollider* w = wheel(i)) w->motorTorque = reverseMaxMotorTorque;
    invoke("BackUp", reverseTimer, [this] { isReversing = false; });
}

void Police_Car::FixedUpdate() {
    const float dt = Time::deltaTime;
    if (parked) {
        for (int i = 0; i < 4; ++i)
            if (WheelCollider* w = wheel(i)) {
                w->motorTorque = 0;
                w->brakeTorque = maxBreakTorque;
            }
        RollWheels(dt);
        return;
    }
    if (!isReversing) {
        // The order matters: SteerToTarget reads avoiding from the previous step, then Sensors
        // recomputes it and may replace the angle. Drive and Brakes follow.
        SteerToTarget();
        Sensors();
        Drive();
        Brakes();
    }
    if (!isBraking) {
        // Closes a fraction of the remaining gap: with dt 0.02 and turnSpeed 5 that is a tenth, so
        // from 0 toward 45 the wheels go to 4.5, then 8.55. Braking freezes the angle.
        const float f = Mathf::Clamp01(dt * turnSpeed);
        for (WheelCollider* w : {wheelFL.get(), wheelFR.get()})
            if (w) w->steerAngle += (targetSteerAngle - w->steerAngle) * f;
    }
    RollWheels(dt);
}

void Police_Car::SteerToTarget() {
    if (avoiding || !target) return;
    const Vector3 p = transform()->InverseTransformPoint(target->position());
    const float m = p.magnitude();
    // A player 3 to the right and 4 ahead on the level gives 3 / 5 * 45 = 27 degrees.
    if (m > 1e-5f) targetSteerAngle = p.x / m * maxSteerAngle;
}

Police_Car::SideRays Police_Car::AimSide(Transform* corner, Transform* middle, float sign, Vector3 up,
                                        Vector3 ahead) {
    struct Aim {
        Transform* from;
        float angle, weight;
    };
    // The straight corner ray pulls at full weight, the two angled ones at half; sign mirrors the
    // angles for the left side.
    const Aim aims[] = {{corner, 0, 1}, {corner, frontSensorAngle, 0.5f}, {middle, middleSensorAngle, 0.5f}};
    SideRays side{};
    for (int i = 0; i < 3; ++i) {
        const Aim& a = aims[i];
        side.weight[i] = a.weight;
        side.ray[i] = a.from ? sensorRays_.add(a.from->position(), Quaternion::AngleAxis(sign * a.angle, up) * ahead,
                                               sensorLength, kAllLayers)
                             : kNoRay;
    }
    return side;
}

float Police_Car::Side(const SideRays& side, float sign) {
    for (int i = 0; i < 3; ++i) {
        RaycastHit hit;
        if (side.ray[i] == kNoRay || !sensorRays_.Raycast(side.ray[i], hit)) continue;
        // An ignored hit ends this side's search, so the rays after it are not asked even if they
        // would meet an obstacle.
        if (ignored(hit)) return 0;
        avoiding = true;
        return -sign * side.weight[i];
    }
    return 0;
}

// Every sensor ray goes down the physics world's broadphase in one walk; each is still asked in turn, and only
// while the sensors have not decided.
void Police_Car::Sensors() {
    avoiding = false;
    sensorRays_.clear();
    Transform* t = transform();
    const Vector3 up = t->up(), ahead = t->forward();
    const SideRays right = AimSide(frontRight.get(), middleRight.get(), 1, up, ahead);
    const SideRays left = AimSide(frontLeft.get(), middleLeft.get(), -1, up, ahead);
    const size_t center = frontCenter ? sensorRays_.add(frontCenter->position(), ahead, sensorLength, kAllLayers) : kNoRay;
    float s = Side(right, 1);
    s += Side(left, -1);
    // Zero means neither side found anything or equal pulls cancelled. If the centre ray then
    // finds nothing, cancelled pulls still leave avoiding set and the wheels aim straight. Unequal
    // pulls add up: -1 from the right and 0.5 from the left give -22.5 degrees at a 45 limit.
    if (s == 0 && center != kNoRay) {
        RaycastHit hit;
        if (sensorRays_.Raycast(center, hit) && !ignored(hit)) {
            avoiding = true;
            // Read in the car's own frame: away from the side the surface faces.
            s = t->InverseTransformDirection(hit.normal).x < 0 ? -1.f : 1.f;
        }
    }
    if (avoiding) targetSteerAngle = s * maxSteerAngle;
}

void Police_Car::Drive() {
    WheelCollider* fl = wheelFL.get();
    // Circumference times turns an hour, in km/h: a 0.4 m wheel at 500 rpm gives about 75. Without
    // the front left wheel it reads 0, which also rules out ramming.
    currentSpeed = fl ? fl->radius * 2 * Mathf::PI * fl->rpm() * 60 / 1000 : 0;
    const float torque = currentSpeed < maxSpeed && !isBraking ? maxMotorTorque : 0;
    for (int i = 0; i < 4; ++i)
        if (WheelCollider* w = wheel(i)) w->motorTorque = torque;
}

void Police_Car::Brakes() {
    for (int i = 0; i < 4; ++i)
        if (WheelCollider* w = wheel(i)) w->brakeTorque = isBraking ? maxBreakTorque : 0;
}

// The wheel meshes roll and steer with their colliders.
void Police_Car::RollWheels(float dt) {
    auto* vc = GetComponent<VehicleControl>();
    if (!vc) return;
    for (VehicleControl::WheelComponent& w : vc->wheels) {
        if (!w.wheel || !w.collider) continue;
        // One rpm is 6 degrees a second, so 100 rpm over 0.02 s adds 12 degrees; Repeat keeps the
        // sum within one turn, backward rolling included.
        w.rotation = Mathf::Repeat(w.rotation + dt * w.collider->rpm() * 6, 360);
        w.wheel->set_localRotation(Quaternion::Euler(w.rotation, w.collider->steerAngle, 0));
    }
}

void Police_Car::OnCollisionEnter(const Collision& c) {
    AIManager* ai = AIManager::Instance.get();
    if (!enabled || parked || !ai || currentSpeed <= kRamSpeed || !ai->ai_once) return;
    GameObject* other = c.gameObject();
    auto* vehicle = other ? other->GetComponent<AIVehicle>() : nullptr;
    if (!vehicle) return;
    // The latch sits on the manager, so police cars share it. It is spent only after a vehicle is
    // found; hitting a wall leaves it ready.
    ai->ai_once = false;
    if (auto* vc = other->GetComponent<VehicleControl>()) vc->ActivateRandomDetach(transform());
    vehicle->ReduceVehicle_Health(vehicle->crashDamage, false, false);
}

void Police_Car::ReSpawnPolice_Car() {
    isBraking = false;
    if (backDoor) backDoor->set_localRotation(Quaternion::identity());
    // Switching the object off runs OnDisable, which cancels a pending back-up before the manager
    // receives the car.
    gameObject()->SetActive(false);
    if (AIManager* ai = AIManager::Instance.get()) ai->ReSpawnPoliceCar(transform());
}

// The end of the second officer's get-out: the back's loose part falls and the car stays parked, still removed
// with the level.
void Police_Car::Exit_Police_Car() {
    if (auto* vc = GetComponent<VehicleControl>()) vc->Activate_SpecificDetach(false, 1);
    // Update returns on this flag before Pursue, so a parked car is not respawned for distance,
    // while the wanted check ahead of it still removes the car.
    parked = true;
    isBraking = true;
}

void Police_Car::reflect(Reflect& r) {
    r.field("target", target);
    r.field("timeTo_Reverse", timeTo_Reverse);
    r.field("reverseTimer", reverseTimer);
    r.field("isReversing", isReversing);
    r.field("timer", timer);
    r.field("dot_RL", dot_RL);
    r.field("dirTotarget", dirTotarget);
    r.field("maxSteerAngle", maxSteerAngle);
    r.field("turnSpeed", turnSpeed);
    r.field("wheelFR", wheelFR);
    r.field("wheelFL", wheelFL);
    r.field("wheelBR", wheelBR);
    r.field("wheelBL", wheelBL);
    r.field("maxMotorTorque", maxMotorTorque);
    r.field("reverseMaxMotorTorque", reverseMaxMotorTorque);
    r.field("maxBreakTorque", maxBreakTorque);
    r.field("currentSpeed", currentSpeed);
    r.field("maxSpeed", maxSpeed);
    r.field("centerOfMass", centerOfMass);
    r.field("isBraking", isBraking);
    r.field("sensorLength", sensorLength);
    r.field("frontSensorAngle", frontSensorAngle);
    r.field("middleSensorAngle", middleSensorAngle);
    r.field("police_1", police_1);
    r.field("police_2", police_2);
    r.field("backDoor", backDoor);
    r.field("reSpawn_Dist", reSpawn_Dist);
    r.field("stopTimer", stopTimer);
    r.field("timeToStop", timeToStop);
    r.field("policeAreGettingOut", policeAreGettingOut);
    r.field("policeAreInside", policeAreInside);
    r.field("avoiding", avoiding);
    r.field("targetSteerAngle", targetSteerAngle);
    r.field("parked", parked);
    r.method("ReSpawnPolice_Car", &Police_Car::ReSpawnPolice_Car);
    r.method("Exit_Police_Car", &Police_Car::Exit_Police_Car);
}

void Police_CarExit::Exit_Police_Car() {
    if (car) car->Exit_Police_Car();
}
