/*
 * Drives a motorbike round its path on a repeating timer tick. Init reads the path's nodes and
 * starts the timer; MoveCar then rights the body, aims at the current node, moves on to the next
 * when close, reads the sensors on some ticks and hands the result to driveWheels. Steer, brake
 * and the avoidance fields keep their values between ticks, so a sensor reading governs the ticks
 * up to the next one. Configure prepares the wheels, colliders and centre of mass beforehand. A
 * bike that stands too long is first allowed to dodge obstacles, then backs off.
 */
#include "game/traffic/TrafficBike.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace {

// A hit without a collider matches no tag, so the null test has to come first.
bool tagged(const RaycastHit& hit, const char* tag) { return hit.collider && hit.collider->gameObject()->tag == tag; }

// The first object named `name` among the descendants of `t`.
Transform* find_descendant(Transform* t, const std::string& name) {
    // Depth first: a child is tested, then its whole subtree, then the next sibling. The object
    // passed in is not tested itself.
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (c->gameObject()->name == name) return c;
        if (Transform* d = find_descendant(c, name)) return d;
    }
    return nullptr;
}

} // namespace

void TrafficBike::CarWheelsTransform::reflect(Reflect& r) {
    r.field("frontRight", frontRight);
    r.field("backRight", backRight);
    r.field("backRight2", backRight2);
    r.field("backLeft2", backLeft2);
}

void TrafficBike::CarSetting::reflect(Reflect& r) {
    r.field("showNormalGizmos", showNormalGizmos);
    r.field("carSteer", carSteer);
    r.field("springs", springs);
    r.field("dampers", dampers);
    r.field("carPower", carPower);
    r.field("brakePower", brakePower);
    r.field("limitSpeed", limitSpeed);
    r.field("maxSteerAngle", maxSteerAngle);
}

void TrafficBike::Start() {
    if (path) Init(path.get());
}

void TrafficBike::OnDisable() {
    cancel_invoke();
    // Nobody rides it any more: cut the motor and hold the wheels, or it would run on with its last torque.
    for (auto& w : wCollider) {
        if (!w) continue;
        w->motorTorque = 0;
        // With the default brakePower of 8 this is 1000 * 8 = 8000 of brake torque on a wheel.
        w->brakeTorque = kParkingBrake * carSetting.brakePower;
    }
}

void TrafficBike::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    // A bump by the player, or any touch after more than 4 seconds of standing, opens the full
    // sensor fan in FixedRaycasts. Reaching a node outside a dodge closes it again.
    if ((other && other->tag == "Player") || timeStoped > 4) canAvoidObstacle = true;
}

void TrafficBike::Init(GameObject* pth) {
    if (!pth) return;
    path = pth;
    myRigidbody = gameObject()->GetComponent<Rigidbody>();
    // Configure stores the centre of mass in shiftCentre; this line is where the body gets it.
    if (myRigidbody) myRigidbody->centerOfMass = shiftCentre;
    atualWay = pth;
    atualWayScript = pth->GetComponent<WaypointsContainer>();
    ReadNodes();
    currentNode = 1;
    if (currentNode >= countWays) currentNode = 0;  // a one-node path has no node 1
    Transform* n = node(currentNode);
    // MoveCar tests the stored distance before it measures again, so a stale 0 here would skip the
    // first target at once.
    distance = n ? Vector3::Distance(transform()->position(), n->position()) : 0;
    // Started again on another path: one tick, not two.
    cancel_invoke("MoveCar");
    invoke_repeating("MoveCar", kTickInterval, kTickInterval, [this] { MoveCar(); });
}

void TrafficBike::ReadNodes() {
    nodes.clear();
    // Without a path object the list stays empty and countWays is 0, which makes MoveCar skip its
    // node step.
    if (atualWay) {
        Transform* w = atualWay->transform();
        for (int i = 0; i < w->childCount(); ++i) nodes.emplace_back(w->GetChild(i));
    }
    countWays = int(nodes.size());
}

Transform* TrafficBike::node(int i) const {
    return i >= 0 && i < int(nodes.size()) ? nodes[size_t(i)].get() : nullptr;
}

void TrafficBike::turnSensors() {
    if (mRayC) mRayC->set_localRotation(Quaternion::Euler(0, steer, 0));
}

void TrafficBike::MoveCar() {
    Transform* tr = transform();
    const float dt = Time::deltaTime;

    // Keep the bike upright: remove a share of its roll every tick.
    Vector3 e = tr->eulerAngles();
    // DeltaAngle takes the short way round: with t at 0.1 a roll of 20 becomes 18, and 350 becomes
    // 351 rather than 315.
    float z = e.z + Mathf::Clamp01(t) * Mathf::DeltaAngle(e.z, 0);
    tr->set_rotation(Quaternion::Euler(e.x, e.y, z));
    if (myRigidbody && !myRigidbody->isKinematic) {
        // The body keeps its roll rate through a pose change; take the same share of it, or the lean creeps back.
        Vector3 w = myRigidbody->angularVelocity();
        Vector3 f = tr->forward();
        myRigidbody->set_angularVelocity(w - f * (Vector3::Dot(w, f) * Mathf::Clamp01(t)));
    }

    const float maxSteer = carSetting.maxSteerAngle;
    if (isAvoiding) {
        // Avoiding replaces the node as the steering target. The factor back mirrors the lock in
        // reverse, so the nose still swings to the wanted side.
        steer = maxSteer * avoid_Multiplier * float(back);
    } else if (Transform* n = node(currentNode)) {
        // The sideways share of the direction sets the lock: a node 3 to the right and 4 ahead
        // gives 3 / 5 * 40 = 24 degrees when the maximum is 40.
        relativeVector = tr->InverseTransformPoint(n->position());
        float len = relativeVector.magnitude();
        // Standing on the node itself gives no direction to steer for.
        steer = len > 1e-5f ? relativeVector.x / len * maxSteer * float(back) : 0;
    }

    speed = myRigidbody ? myRigidbody->velocity().magnitude() * 3.6f : 0;
    turnSensors();

    if (countWays > 0) {
        // This is the distance from the previous tick; a new one is taken below, once the target
        // may have changed.
        if (distance < kNodeReach) {
            if (!isAvoiding) {
                canAvoidObstacle = false;
                trafficStop = false;
            }
            if (currentNode >= countWays - 1) {
                // The lap closes here, and the children are read afresh so that nodes added or
                // removed since the last lap count.
                ReadNodes();
                currentNode = 0;
            } else {
                ++currentNode;
            }
        }
        Transform* n = node(currentNode);
        distance = n ? Vector3::Distance(tr->position(), n->position()) : 0;
    }

    iRC += 1;
    // Between readings brake, isAvoiding and avoid_Multiplier carry over, so a dodge lasts at
    // least until the next one.
    if (iRC >= kSensorTicks) {
        iRC = 0;
        brake = FixedRaycasts();
    }

    // Waiting at a "Stop" collider is no breakdown, so trafficStop holds this clock at zero.
    // Otherwise 30 seconds of standing grants dodging, and once dodging is granted, 4 seconds of
    // standing start the reverse.
    if (speed < 1 && !trafficStop) {
        timeStoped += dt;
        if (timeStoped > 30) {
            canAvoidObstacle = true;
            timeStoped = 0;
        } else if (canAvoidObstacle && timeStoped > 4) {
            back = -1;
            timeStoped = 0;
        }
    } else {
        timeStoped = 0;
    }

    if (back == -1) {
        timeToBack += dt;
        if (timeToBack > 3) {
            timeToBack = 0;
            back = 1;
        }
    }

    driveWheels();
}

void TrafficBike::driveWheels() {
    const CarSetting& s = carSetting;
    for (size_t i = 0; i < wCollider.size(); ++i) {
        WheelCollider* w = wCollider[i].get();
        if (!w) continue;
        // Over the limit the demand grows from 100 to a cap of 1000 at 10 km/h too fast: 35 with a
        // limit of 30 gives 100 + 900 * 0.5 = 550. A stronger sensor demand wins.
        if (speed > s.limitSpeed) brake = std::max(brake, 100 + 900 * std::min((speed - s.limitSpeed) / 10, 1.0f));
        if (brake != 0) {
            w->brakeTorque = brake * s.brakePower;
            w->motorTorque = 0;
        } else {
            w->brakeTorque = 0;
        }
        // The front wheel both drives and steers. Torque fades towards the limit: with carPower
        // 120 at half the limit it is 30 * 120 * 0.5 = 1800, and at the limit 0.
        if (i == 0) {
            motorTorque = 30 * s.carPower * (1 - Mathf::Clamp01(speed / s.limitSpeed));
            w->motorTorque = motorTorque * float(back);
            w->steerAngle = steer;
        }
        if (Transform* model = wheel[i].get()) follow_wheel(*model, *w, shown_[i]);
    }
}

// The sign of m picks the side, negative for left, and its size the share of full lock that
// MoveCar applies. Clearing trafficStop lets the stuck clock run again.
float TrafficBike::avoid(float m) {
    isAvoiding = true;
    avoid_Multiplier = m;
    trafficStop = false;
    return 0;
}

// Demand grows as the gap closes: 3 gives 2000, 1 gives 6000. The distance must be above zero,
// which the callers ensure with a floor of 0.01.
float TrafficBike::hold(float hitDistance) {
    isAvoiding = false;
    trafficStop = true;
    avoid_Multiplier = 0;
    return 6000 / hitDistance;
}

float TrafficBike::FixedRaycasts() {
    // A reading starts from no dodge, so a cleared road gives the steering back to the node.
    avoid_Multiplier = 0;
    isAvoiding = false;
    turnSensors();
    // Avoiding, the five sensors walk the broadphase together; the first that hits decides.
    sensorRays_.clear();
    constexpr size_t kNone = size_t(-1);
    auto aim = [&](const Ref<Transform>& from, float yaw) {
        if (!from) return kNone;
        Vector3 dir = from->forward();
        if (yaw != 0) dir = Quaternion::AngleAxis(yaw, transform()->up()) * dir;
        return sensorRays_.add(from->position(), dir, kRayLength);
    };
    RaycastHit hit;
    // A missing sensor transform yields kNone and counts as no hit.
    auto cast = [&](size_t ray) { return ray != kNone && sensorRays_.Raycast(ray, hit); };
    // A hit at the very origin must not divide by zero.
    auto demand = [&] { return 6000 / std::max(hit.distance, 0.01f); };

    // Until dodging is granted the centre ray alone counts, and whatever it hits brakes the bike.
    // Standing more than 3 seconds with the player in front grants dodging from the next reading
    // on.
    if (!canAvoidObstacle) {
        if (!cast(aim(Front_Center, 0))) return 0;
        if (tagged(hit, "Player") && timeStoped > 3) canAvoidObstacle = true;
        return demand();
    }
    const size_t right = aim(Front_Right, 0), rightWide = aim(Front_Right, Front_Angle);
    const size_t left = aim(Front_Left, 0), leftWide = aim(Front_Left, -Front_Angle);
    const size_t center = aim(Front_Center, 0);
    // Priority runs right, wide right, left, wide left, centre. A hit on one side swerves to the
    // other, with half lock for a wide ray. A "Stop" met by a wide ray returns 0 and leaves the
    // later sensors unread.
    if (cast(right)) return tagged(hit, "Stop") ? hold(std::max(hit.distance, 0.01f)) : avoid(-1);
    if (cast(rightWide)) return tagged(hit, "Stop") ? 0 : avoid(-0.5f);
    if (cast(left)) return tagged(hit, "Stop") ? hold(std::max(hit.distance, 0.01f)) : avoid(1);
    if (cast(leftWide)) return tagged(hit, "Stop") ? 0 : avoid(0.5f);
    if (cast(center)) {
        if (tagged(hit, "Stop")) return hold(std::max(hit.distance, 0.01f));
        return avoid(hit.normal.x < 0 ? -1 : 1);
    }
    return 0;
}

// Can be repeated: wheel references already set and an existing RayC are kept, while old wheel
// colliders are replaced.
void TrafficBike::Configure() {
    GameObject* bike = gameObject();
    Transform* root = transform();
    if (!wheelsTransforms.frontRight) wheelsTransforms.frontRight = find_descendant(root, "FR");
    if (!wheelsTransforms.backRight) wheelsTransforms.backRight = find_descendant(root, "BR");

    auto* body = bike->GetComponent<Rigidbody>();
    if (!body) body = bike->AddComponent<Rigidbody>();
    if (body->mass < 4000) body->mass = 4000;
    myRigidbody = body;

    Transform* front = wheelsTransforms.frontRight.get();
    Transform* rear = wheelsTransforms.backRight.get();
    Transform* rayC = root->Find("RayC");
    if (!rayC) {
        rayC = GameObject::Create("RayC", root)->transform();
        float frontZ = front ? root->InverseTransformPoint(front->position()).z : 0;
        rayC->set_localPosition({0, 0.5f, frontZ + 0.6f});
        rayC->set_localRotation(Quaternion::identity());
    }
    mRayC = rayC;
    // The body and RayC are set up even without wheels; the steering limit, colliders and centre
    // of mass need both.
    if (!front || !rear) return;

    float base = Vector3::Distance(front->position(), rear->position());
    // A wheelbase of 1.4 gives floor(16.8) = 16, raised to the minimum of 35; 3.5 gives 42.
    carSetting.maxSteerAngle = Mathf::Clamp(std::floor(12 * base), 35.0f, 72.0f);

    wheel = {Ref<Transform>(front), Ref<Transform>(rear)};
    Vector3 contacts{};
    for (size_t i = 0; i < wheel.size(); ++i) {
        Transform* model = wheel[i].get();
        const std::string name = model->gameObject()->name + "_WheelCollider";
        if (Transform* old = root->Find(name)) {
            old->gameObject()->name += " (removed)";  // removal is deferred; keep the name free now
            Destroy(old->gameObject());
        }
        GameObject* o = GameObject::Create(name, root);
        o->transform()->set_position(model->position());
        o->transform()->set_rotation(root->rotation());
        auto* w = o->AddComponent<WheelCollider>();
        w->suspensionSpring.spring = carSetting.springs;
        w->suspensionSpring.damper = carSetting.dampers;
        w->suspensionDistance = 0.05f;
        float extent = 0;
        if (auto* mr = model->gameObject()->GetComponent<MeshRenderer>(); mr && mr->mesh)
            extent = mr->mesh->bounds().extents.z;  // half the size: the radius
        // Without a mesh the extent stays 0, and so does the radius.
        w->radius = extent * model->localScale().z;
        w->mass = 1500;
        wCollider[i] = w;
        // Adds up the lowest points of the wheels in the bike's own space; half the sum lies
        // midway between them. Wheels at z 0.7 and -0.5 give z 0.1.
        contacts = contacts + root->InverseTransformPoint(model->position()) - Vector3{0, w->radius, 0};
    }
    shiftCentre = contacts * 0.5f;
}

// The ray set is left out: it is emptied at the start of a sensor reading and carries nothing
// over.
void TrafficBike::reflect(Reflect& r) {
    r.field("Front_Center", Front_Center);
    r.field("Front_Left", Front_Left);
    r.field("Front_Right", Front_Right);
    r.field("Front_Angle", Front_Angle);
    r.field("isAvoiding", isAvoiding);
    r.field("avoid_Multiplier", avoid_Multiplier);
    r.field("back", back);
    r.field("canAvoidObstacle", canAvoidObstacle);
    r.field("timeToBack", timeToBack);
    r.field("trafficStop", trafficStop);
    r.field("timeStoped", timeStoped);
    r.field("path", path);
    r.field("atualWay", atualWay);
    r.field("mRayC", mRayC);
    r.field("wheel", wheel);
    r.field("wCollider", wCollider);
    r.field("countWays", countWays);
    r.field("nodes", nodes);
    r.field("currentNode", currentNode);
    r.field("distance", distance);
    r.field("steer", steer);
    r.field("speed", speed);
    r.field("brake", brake);
    r.field("motorTorque", motorTorque);
    r.field("myRigidbody", myRigidbody);
    r.field("atualWayScript", atualWayScript);
    r.field("relativeVector", relativeVector);
    r.field("wheelsTransforms", wheelsTransforms);
    r.field("t", t);
    r.field("carSetting", carSetting);
    r.field("shiftCentre", shiftCentre);
    r.field("iRC", iRC);
    r.method("Configure", &TrafficBike::Configure);
    r.method("MoveCar", &TrafficBike::MoveCar);
}
