/*
 * Drives a traffic car lane by lane and retires it when it is stuck or far from the player. Init
 * binds the lane and starts the MoveCar timer, which follows waypoints, steers, and on some ticks
 * calls Decide for junction entry, sensors and stuck cars before DriveWheels applies the result.
 * Cars share lane entries through WaypointsContainer: an entry is booked on the way to node 0 and
 * given back by Release. Respawn_TrafficCar must therefore release before it clears the route and
 * hands the object to the traffic system's pool.
 */
#include "game/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;

namespace {

// km/h from m/s.
constexpr float kKmh = 3.6f;
// How far ahead of the front wheels the set-up looks back for the car's front face.
constexpr float kFrontProbe = 4;

// Turns side 1 into 0 and any other value into 1.
int other_side(int side) { return side == 1 ? 0 : 1; }

} // namespace

void TrafficCar::CarWheelsTransform::reflect(Reflect& r) {
    r.field("frontRight", frontRight);
    r.field("frontLeft", frontLeft);
    r.field("backRight", backRight);
    r.field("backLeft", backLeft);
    r.field("backRight2", backRight2);
    r.field("backLeft2", backLeft2);
}

void TrafficCar::CarSetting::reflect(Reflect& r) {
    r.field("carSteer", carSteer);
    r.field("springs", springs);
    r.field("dampers", dampers);
    r.field("carPower", carPower);
    r.field("brakePower", brakePower);
    r.field("limitSpeed", limitSpeed);
    r.field("maxSteerAngle", maxSteerAngle);
    r.field("curveAdjustment", curveAdjustment);
}

void TrafficCar::OnEnable() {
    // Holds the moment the car last moved, not a duration. Without this reset, time spent switched
    // off would count as standing still.
    timeStoped = Time::time;
    // ClearRoute empties atualWay, so a pooled car starts driving here only if a lane was set
    // before it is switched on.
    if (atualWay) Init();
}

void TrafficCar::OnDisable() {
    // Taken off the road with a lane still in hand (the player takes the car): no entry may stay held.
    if (atualWayScript) Release();
}

// Wheel 0 is the pattern: it gets the values and the others copy them. If it is missing, no wheel
// is changed.
void TrafficCar::Set_WheelColliders() {
    WheelCollider* first = wCollider[0].get();
    if (!first) return;
    first->mass = 2000;
    first->suspensionSpring.spring = 25000;
    first->suspensionSpring.damper = 1500;
    first->forwardFriction.extremumSlip = 0.4f;
    first->forwardFriction.asymptoteSlip = 0.8f;
    first->forwardFriction.asymptoteValue = 0.5f;
    first->forwardFriction.stiffness = 1;
    first->sidewaysFriction.extremumSlip = 0.2f;
    first->sidewaysFriction.asymptoteSlip = 0.5f;
    first->sidewaysFriction.asymptoteValue = 0.75f;
    first->sidewaysFriction.stiffness = 1;
    for (size_t i = 1; i < wCollider.size(); ++i) {
        WheelCollider* w = wCollider[i].get();
        if (!w) continue;
        w->mass = first->mass;
        w->suspensionSpring = first->suspensionSpring;
        w->forwardFriction = first->forwardFriction;
        w->sidewaysFriction = first->sidewaysFriction;
    }
}

void TrafficCar::Init() {
    // Lets the next Respawn_TrafficCar take effect, as that method does nothing while the flag is
    // set.
    returned_ = false;
    if (!myRigidbody) myRigidbody = gameObject()->GetComponent<Rigidbody>();
    if (Rigidbody* body = myRigidbody.get()) {
        body->mass = kMass;
        body->interpolation = RigidbodyInterpolation::Interpolate;
    }
    Set_WheelColliders();
    atualWayScript = atualWay ? atualWay->gameObject()->GetComponent<WaypointsContainer>() : nullptr;
    // The way's nodes, as the graph counts them: a nested or inactive child is no lane point.
    nodes = atualWayScript ? atualWayScript->waypoints : std::vector<Ref<Transform>>{};
    countWays = int(nodes.size());
    // Node 0 is the lane entry, which Decide would try to book; a car placed on a lane starts past
    // it.
    if (currentNode == 0) currentNode = 1;
    UpdateDistanceToNode();
    // Init can run again on an enabled car; without the cancel two drive ticks would run side by
    // side.
    cancel_invoke("MoveCar");
    invoke_repeating("MoveCar", kFirstTick, kTickInterval, [this] { MoveCar(); });
    status = StatusCar::transitingNormally;
    // Both lamps or no signalling: BlinkTurnSignals relies on this flag to use them without null
    // tests.
    lightDirection = LightLeft && LightRight;
    if (BreakLight) BreakLight->SetActive(false);
    SwitchTurnLamps(false, false);
}

void TrafficCar::SwitchTurnLamps(bool left, bool right) {
    if (LightLeft) LightLeft->SetActive(left);
    if (LightRight) LightRight->SetActive(right);
}

// The point measured against the nodes lies half of curveAdjustment ahead of the reference: a
// value of 2 puts it 1 forward, so nodes ahead are reached sooner.
Vector3 TrafficCar::ReferencePoint() const {
    const Transform* r = myReference ? myReference.get() : transform();
    return r->position() + r->forward() * (carSetting.curveAdjustment * 0.5f);
}

void TrafficCar::UpdateDistanceToNode() {
    const WaypointsContainer* w = atualWayScript.get();
    // Without a lane the distance is 0, which VerificaPoints does not take for an arrival because
    // it tests the lane as well.
    distanceToNode = w ? Vector3::Distance(w->Node(sideAtual, currentNode, 0), ReferencePoint()) : 0;
}

// No lane counts as no road. A lane that names no ground scene counts as present.
bool TrafficCar::RoadThere() const {
    const WaypointsContainer* w = atualWayScript.get();
    return w && (w->groundScene.empty() || SceneManager::IsLoaded(w->groundScene));
}

bool TrafficCar::seen() const {
    return player && InTheFieldOfVision(transform()->position(), *player);
}

void TrafficCar::MoveCar() {
    // The road under the car has gone with its city scene: the car would fall through the world.
    if (!RoadThere()) {
        Respawn_TrafficCar();
        return;
    }
    // The road test above comes first so that a blocked car is retired too when its ground
    // unloads. After this return the wheels keep the torques DriveWheels last gave them.
    if (status == StatusCar::bloked) return;
    BlinkTurnSignals();
    speed = myRigidbody ? myRigidbody->velocity().magnitude() * kKmh : 0;
    VerificaPoints();
    UpdateDistanceToNode();
    Steer();
    iRC += 1;
    if (iRC >= kDecisionTicks) {
        iRC = 0;
        // False means the car has just been pooled and its route cleared, so nothing more may be
        // driven in this tick.
        if (!Decide()) return;
    }
    // The junction hold and the sensor demand are worked out apart, and the stronger one wins.
    brake = std::max(brake2, brake);
    if (BreakLight) BreakLight->SetActive(brake > kBrakeLamp);
    const float limit = carSetting.limitSpeed;
    // Speeding demands from 100 up to 1000 at 10 km/h over: with a limit of 40, a car at 42 gets
    // 100 + 900 * 0.2 = 280.
    if (speed > limit) brake = std::max(brake, 100 + 900 * std::min((speed - limit) / 10, 1.0f));
    DriveWheels();
}

void TrafficCar::BlinkTurnSignals() {
    if (!lightDirection) return;
    countTimeToSignal += 1;
    // The lamp flips once the count passes kBlinkTicks, so a phase lasts kBlinkTicks + 1 ticks.
    if (countTimeToSignal > kBlinkTicks) {
        countTimeToSignal = 0;
        toSignal = !toSignal;
    }
    if (toSignalLeft) LightLeft->SetActive(toSignal);
    else if (toSignalRight) LightRight->SetActive(toSignal);
    else SwitchTurnLamps(false, false);
}

void TrafficCar::Steer() {
    Transform* tr = transform();
    // A zero vector means no temporary target. VerificaPoints sets one before a careful turn, and
    // while it stands the car heads there instead of for its node.
    if (_avanceNode != Vector3::zero()) {
        relativeVector = tr->InverseTransformPoint(_avanceNode);
        const Vector3 ref = myReference ? myReference->position() : tr->position();
        // The target is dropped on arrival, yet this tick still steers for it; the node takes over
        // on the next.
        if (Vector3::Distance(ref, _avanceNode) < kAdvanceReached) _avanceNode = Vector3::zero();
    } else if (const WaypointsContainer* w = atualWayScript.get()) {
        const float c = currentNode == 0 && nodeSteerCarefully ? kCarefulShort : 0;
        relativeVector = tr->InverseTransformPoint(w->Node(sideAtual, currentNode, c));
    }
    // The lock follows the sideways share of the direction: 3 to the right and 4 ahead gives 3 /
    // 5, or 24 degrees of a 40 degree maximum.
    const float len = relativeVector.magnitude();
    // Standing on the target gives no direction to steer for.
    steer = len > 1e-5f ? relativeVector.x / len * carSetting.maxSteerAngle : 0;
}

bool TrafficCar::Decide() {
    float b2 = 0;
    // Heading for node 0 means the car is still short of the new lane and needs its entry booked.
    // With behind set it brakes without asking; after a refusal it brakes and asks again at the
    // next decision.
    if (currentNode == 0 && atualWayScript) {
        if (behind) {
            b2 = kJunctionBrake;
        } else if (!atualWayScript->BookNodeZero(*this)) {
            b2 = kJunctionBrake;
        } else if (nodeSteerCarefully && myOldWayScript && !myOldWayScript->oneway) {
            // Turning across the opposing flow: hold its lane entry and every exit of the lane left behind.
            const bool ok1 =
                myOldWayScript->SetNodeZero(other_side(myOldSideAtual), myOldWay.get(), transform(), false);
            // The check changes nothing, so a conflict it can already see stops the booking before
            // any exit is taken.
            bool ok2 = CheckBookAllPathOptions(myOldWayScript.get(), myOldSideAtual);
            if (ok2) ok2 = BookAllPathOptions(myOldWayScript.get(), myOldSideAtual, true);
            if (!ok1 || !ok2) b2 = kJunctionBrake;
        }
    }
    brake2 = b2;
    if (speed > kMovingSpeed) status = StatusCar::transitingNormally;
    // A car held at the junction skips the sensors, since brake2 brakes it already, except when
    // behind is set.
    if (b2 == 0 || behind) brake = FixedRaycasts();

    // Far from the player here means a quarter of the despawn distance: with 200, beyond 50.
    // Without a player no car is retired at this point.
    if (speed < kMovingSpeed) {
        // The distance first: the line of sight is a ray cast.
        if (player && Time::time - timeStoped > kStuckOutOfSight &&
            Vector3::Distance(transform()->position(), player->position()) > distanceToSelfDestroy / 4 && !seen()) {
            Respawn_TrafficCar();
            return false;
        }
    } else {
        timeStoped = Time::time;
    }
    return true;
}

void TrafficCar::DriveWheels() {
    const CarSetting& s = carSetting;
    for (size_t i = 0; i < wCollider.size(); ++i) {
        WheelCollider* w = wCollider[i].get();
        if (!w) continue;
        if (brake != 0) {
            w->brakeTorque = brake * s.brakePower;
            w->motorTorque = 0;
        } else {
            w->brakeTorque = 0;
        }
        // Slots 0 and 1 are the front wheels, which drive and steer. At three quarters of the
        // limit the torque is a quarter of 30 * carPower.
        if (i < 2) {
            motorTorque = 30 * s.carPower * (1 - Mathf::Clamp01(speed / s.limitSpeed));
            w->motorTorque = motorTorque;
            w->steerAngle = steer;
        }
        if (Transform* model = wheel[i].get()) follow_wheel(*model, *w, shown_[i]);
    }
    // The second rear pair copies the first, so this has to come after the loop has run
    // follow_wheel on that pair.
    if (wheelsTransforms.backRight2 && wheelsTransforms.backRight)
        wheelsTransforms.backRight2->set_rotation(wheelsTransforms.backRight->rotation());
    if (wheelsTransforms.backLeft2 && wheelsTransforms.backLeft)
        wheelsTransforms.backLeft2->set_rotation(wheelsTransforms.backLeft->rotation());
    // carSteer turns about z against the sign of steer, starting from the rest angles in
    // steerCurAngle.
    if (s.carSteer) s.carSteer->set_localEulerAngles(steerCurAngle - Vector3{0, 0, steer});
}

void TrafficCar::VerificaPoints() {
    if (distanceToNode >= kNodeReach || !atualWayScript) return;
    // On a lane of 5 nodes, reaching 0 to 3 steps on along the lane, and reaching 4 goes on to
    // choose the next lane.
    if (currentNode < countWays - 1) {
        const bool entered = currentNode == 0;
        currentNode += 1;
        if (entered) {
            // Passing node 0 puts the car in the lane, so others may have the entry. Release reads
            // nodeSteerCarefully, which is why the flag is cleared after it.
            Release();
            status = StatusCar::transitingNormally;
            nodeSteerCarefully = false;
            if (lightDirection) {
                toSignalLeft = toSignalRight = false;
                SwitchTurnLamps(false, false);
            }
        }
        return;
    }

    // The lane's last point: on to the next lane.
    const auto& ways = exitWays();
    if (ways.empty()) {
        status = StatusCar::bloked;
        brake2 = kBlockedBrake;
        return;
    }
    const int n = int(ways.size());
    const int e = TestWay();
    // TestWay gives an index into the exits, negative for none; the exit it points to may be empty
    // as well.
    WaypointsContainer* next = e >= 0 ? ways[size_t(e)].get() : nullptr;
    if (!next) {
        // The chosen way has gone: nowhere to drive.
        status = StatusCar::bloked;
        brake2 = kBlockedBrake;
        return;
    }
    const int nextSide = exitSides()[size_t(e)];
    // The old lane is saved before it is overwritten: Decide and Release need it for the holds of
    // a careful turn.
    myOldWay = atualWay;
    myOldSideAtual = sideAtual;
    myOldWayScript = atualWayScript;
    atualWayScript = next;
    sideAtual = nextSide;
    atualWay = next->transform();
    // With no other exit, a blocked lane ahead blocks the old lane as well, so the jam passes back
    // to lanes that lead into it alone.
    if (n == 1 && next->bloked) {
        myOldWayScript->bloked = true;
        brake2 = kBlockedBrake;
        status = StatusCar::bloked;
    }
    nodes = next->waypoints;
    countWays = int(nodes.size());
    currentNode = 0;

    // By angle to the new entry, 300 counts as left, 45 as right, and 350 or 10 as straight on.
    const float a = GetAngulo(*transform(), next->Node(sideAtual, 0, 0));
    const bool left = a > 270 && a < 340;
    const bool right = a > 20 && a < 90;
    // The careful turn is the one across the opposing flow: left when rightHand is 0, right
    // otherwise. Leaving a single-line lane does not call for it.
    nodeSteerCarefully = !myOldWayScript->singleLine() && (next->rightHand == 0 ? left : right);
    if (lightDirection) {
        toSignalLeft = left;
        toSignalRight = right;
    }
    if (nodeSteerCarefully)
        _avanceNode = myOldWayScript->AvanceNode(myOldSideAtual, int(myOldWayScript->waypoints.size()) - 1,
                                                 kCarefulAdvance);
}

// Reads the lane fields, so it must run before they are cleared. After a careful turn it gives
// back the opposing entry and the old lane's exits along with the new lane's entry.
void TrafficCar::Release() {
    Transform* self = transform();
    if (WaypointsContainer* w = atualWayScript.get()) w->UnSetNodeZero(sideAtual, self, false);
    if (nodeSteerCarefully && myOldWayScript) {
        myOldWayScript->UnSetNodeZero(other_side(myOldSideAtual), self, false);
        BookAllPathOptions(myOldWayScript.get(), myOldSideAtual, false);
    }
}

// True when no exit is held by a conflicting car. Free exits, this car's own and those held by
// cars from the same old lane do not conflict, nor do two cars that both have an advance target.
bool TrafficCar::CheckBookAllPathOptions(WaypointsContainer* wayScript, int side) const {
    if (!wayScript) return true;
    const auto& ways = wayScript->nextWay(side);
    const auto& sides = wayScript->nextWaySide(side);
    for (size_t i = 0; i < ways.size() && i < sides.size(); ++i) {
        const WaypointsContainer* e = ways[i].get();
        if (!e) {
            Log::warning("wScript Error");
            continue;
        }
        Transform* h = e->GetNodeZeroCar(sides[i]).get();
        if (!h || h == transform()) continue;
        const TrafficCar* other = h->gameObject()->GetComponent<TrafficCar>();
        if (e->GetNodeZeroOldWay(sides[i]).get() == myOldWay.get()) continue;
        if (!(Get_avanceNode() && other && other->Get_avanceNode())) return false;
    }
    return true;
}

// Booking stops at the first refusal and returns false, without undoing the exits already booked;
// releasing runs through all exits and returns true.
bool TrafficCar::BookAllPathOptions(WaypointsContainer* wayScript, int side, bool book) {
    if (!wayScript) return true;
    const auto& ways = wayScript->nextWay(side);
    const auto& sides = wayScript->nextWaySide(side);
    for (size_t i = 0; i < ways.size() && i < sides.size(); ++i) {
        WaypointsContainer* e = ways[i].get();
        if (!e) continue;
        if (book) {
            Transform* h = e->GetNodeZeroCar(sides[i]).get();
            const TrafficCar* other = h ? h->gameObject()->GetComponent<TrafficCar>() : nullptr;
            // A holder with an advance target of its own sets the force flag, in line with the
            // exception in CheckBookAllPathOptions.
            const bool force = other && other->Get_avanceNode();
            if (!e->SetNodeZero(sides[i], wayScript->transform(), transform(), force)) return false;
        } else {
            e->UnSetNodeZero(sides[i], transform(), false);
        }
    }
    return true;
}

void TrafficCar::ActivateSelfDestructWhenAwayFromThePlayer() {
    if (!tSystem || !player) return;
    // Left at 0, the distance would make a car anywhere count as too far away.
    if (distanceToSelfDestroy == 0) distanceToSelfDestroy = kDefaultDespawnDistance;
    invoke_repeating("SelfDestructWhenAwayFromThePlayer", kDespawnInterval, kDespawnInterval,
                     [this] { SelfDestructWhenAwayFromThePlayer(); });
}

void TrafficCar::SelfDestructWhenAwayFromThePlayer() {
    if (!player) return;
    const float d = Vector3::Distance(transform()->position(), player->position());
    // Waiting at traffic lights is not being stuck. With a despawn distance of 200, a car has to
    // be beyond 50 to count.
    const bool stuck = speed < kMovingSpeed && d > distanceToSelfDestroy / 4 &&
                       status != StatusCar::stoppedAtTrafficLights && Time::time - timeStoped > kStuckInSight;
    // Near the player and not stuck, the car stays whether he sees it or not: no line of sight to cast.
    if (!stuck && d < distanceToSelfDestroy) {
        countC = 0;
        return;
    }
    const bool inSight = seen();
    // A stuck car in view goes at once. An unseen one within the despawn distance is left to
    // Decide, which has its own time limit.
    if (stuck && inSight) {
        Respawn_TrafficCar();
        return;
    }
    if (d < distanceToSelfDestroy || inSight) {
        countC = 0;
        return;
    }
    // Two checks in a row must find the car far and unseen, so a single moment out of view does
    // not remove it.
    countC += 1;
    if (countC >= 2) Respawn_TrafficCar();
}

void TrafficCar::SelfDestructWhenAwayFromThePlayerInit() {
    // A car that starts out too far and unseen goes back at once; otherwise the regular checks
    // begin.
    if (tSystem && player &&
        Vector3::Distance(transform()->position(), player->position()) > distanceToSelfDestroy && !seen()) {
        Respawn_TrafficCar();
        return;
    }
    ActivateSelfDestructWhenAwayFromThePlayer();
}

void TrafficCar::ClearRoute() {
    distanceToNode = 0;
    countWays = 0;
    nodes.clear();
    // Back at 0, Init will start the next lane at node 1.
    currentNode = 0;
    atualWay = {};
    atualWayScript = {};
    sideAtual = 0;
    myOldWay = {};
    myOldWayScript = {};
    myOldSideAtual = 0;
    behind = {};
    countTimeToSignal = 0;
    _avanceNode = Vector3::zero();
    toSignal = toSignalLeft = toSignalRight = false;
}

void TrafficCar::Respawn_TrafficCar() {
    // The drive tick and the distance checks can both ask for this. Without the flag a second call
    // would lower nVehicles again and pool the car twice.
    if (returned_) return;  // already in the pool
    returned_ = true;
    Release();
    // Ends the drive tick and the distance checks together, so neither acts on a pooled car.
    cancel_invoke();
    // Cleared before the object goes inactive, so switching off finds no lane left to release.
    ClearRoute();
    gameObject()->SetActive(false);
    if (TrafficSystem* ts = tSystem.get()) {
        ts->nVehicles -= 1;
        ts->Temp_Traffic_Cars.emplace_back(gameObject());
    }
}

Vector3 TrafficCar::GetNodePosition() const {
    return atualWayScript ? atualWayScript->Node(sideAtual, currentNode, 0) : Vector3::zero();
}

void TrafficCar::ApplyBrake() {
    // Lasts until a decision replaces brake with the sensors' demand.
    if (enabled) brake = 1500;
}

void TrafficCar::SetUp_Traffic_Car() {
    Transform* root = transform();
    Transform* fr = wheelsTransforms.frontRight.get();
    Transform* br = wheelsTransforms.backRight.get();
    // A wheelbase of 3.2 gives floor(38.4) = 38 degrees; anything below 3 gives 35.
    if (fr && br)
        carSetting.maxSteerAngle =
            Mathf::Clamp(std::floor(12 * Vector3::Distance(fr->position(), br->position())), 35.0f, 72.0f);
    const float frontZ = fr ? root->InverseTransformPoint(fr->position()).z : 0;
    const float frontX = fr ? root->InverseTransformPoint(fr->position()).x : 0;

    // Reuses a child of that name, so repeating the set-up moves it instead of adding a second.
    auto child = [&](const char* name, Vector3 at) {
        Transform* c = root->Find(name);
        if (!c) c = GameObject::Create(name, root)->transform();
        c->set_localPosition(at);
        c->set_localRotation(Quaternion::identity());
        return c;
    };
    myReference = child("myReference", {0, 0, 0.6f * frontZ});
    myRigidbody = gameObject()->GetComponent<Rigidbody>();
    // DriveWheels counts on this order, front pair first. wCollider is not filled here and must
    // already match it.
    wheel = {wheelsTransforms.frontRight, wheelsTransforms.frontLeft, wheelsTransforms.backRight,
             wheelsTransforms.backLeft};

    Vector3 contacts = Vector3::zero();
    int count = 0;
    for (size_t i = 0; i < wheel.size(); ++i) {
        Transform* model = wheel[i].get();
        WheelCollider* w = wCollider[i].get();
        if (!model || !w) continue;
        contacts = contacts + root->InverseTransformPoint(model->position()) - Vector3{0, w->radius, 0};
        ++count;
    }
    // The mean of the wheels' lowest points. A wheel without model or collider is left out, and
    // with none at all the old centre stays.
    if (count > 0) shiftCentre = contacts * (1.0f / float(count));
    if (myRigidbody) myRigidbody->centerOfMass = shiftCentre;

    // The front face: a probe ahead of the car looking back at it. It meets only the car's own solid shapes, not
    // whatever happens to stand in front of the place the car is built at.
    const Vector3 probe = root->TransformPoint({0, 0.8f, frontZ + kFrontProbe});
    // Starting beyond the probe's reach marks that nothing has been found yet.
    float hitDistance = kFrontProbe + 1;
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (c->isTrigger) continue;
        const Vector3 local = root->InverseTransformDirection(c->ClosestPoint(probe) - probe);
        // On the probe's line, ahead of it, within its reach.
        if (std::abs(local.x) < 1e-3f && std::abs(local.y) < 1e-3f && local.z <= 0)
            hitDistance = std::min(hitDistance, -local.z);
    }
    if (hitDistance > kFrontProbe) {
        // The reference point and centre of mass are already set by now; the ray origins stay as
        // they were.
        Log::error("Add a collider");
        return;
    }
    // Puts the ray origins 0.15 behind the front face: with frontZ 1.4 the probe sits at 5.4, a
    // face found 3.1 back lies at 2.3, and z becomes 2.15.
    const float z = frontZ + kFrontProbe - hitDistance - 0.15f;
    mRayC1 = child("RayC1", {-frontX, 0.8f, z});
    mRayC2 = child("RayC2", {frontX, 0.8f, z});
    Log::info("Traffic car setUp completed");
}

// returned_ is left out of the list; Init resets it whenever the car starts on a lane.
void TrafficCar::reflect(Reflect& r) {
    r.field("status", status);
    r.field("BreakLight", BreakLight);
    r.field("LightLeft", LightLeft);
    r.field("LightRight", LightRight);
    r.field("lightDirection", lightDirection);
    r.field("mRayC1", mRayC1);
    r.field("mRayC2", mRayC2);
    r.field("wheel", wheel);
    r.field("wCollider", wCollider);
    r.field("steer", steer);
    r.field("speed", speed);
    r.field("brake", brake);
    r.field("motorTorque", motorTorque);
    r.field("steerCurAngle", steerCurAngle);
    r.field("myRigidbody", myRigidbody);
    r.field("relativeVector", relativeVector);
    r.field("wheelsTransforms", wheelsTransforms);
    r.field("timeStoped", timeStoped);
    r.field("myReference", myReference);
    r.field("iRC", iRC);
    r.field("brake2", brake2);
    r.field("distanceToNode", distanceToNode);
    r.field("countWays", countWays);
    r.field("nodes", nodes);
    r.field("currentNode", currentNode);
    r.field("atualWay", atualWay);
    r.field("sideAtual", sideAtual);
    r.field("atualWayScript", atualWayScript);
    r.field("nodeSteerCarefully", nodeSteerCarefully);
    r.field("myOldWay", myOldWay);
    r.field("myOldSideAtual", myOldSideAtual);
    r.field("myOldWayScript", myOldWayScript);
    r.field("_avanceNode", _avanceNode);
    r.field("countTimeToSignal", countTimeToSignal);
    r.field("toSignal", toSignal);
    r.field("toSignalLeft", toSignalLeft);
    r.field("toSignalRight", toSignalRight);
    r.field("behind", behind);
    r.field("player", player);
    r.field("tSystem", tSystem);
    r.field("distanceToSelfDestroy", distanceToSelfDestroy);
    r.field("carSetting", carSetting);
    r.field("shiftCentre", shiftCentre);
    r.field("countC", countC);
    r.method("Init", &TrafficCar::Init);
    r.method("MoveCar", &TrafficCar::MoveCar);
    r.method("Respawn_TrafficCar", &TrafficCar::Respawn_TrafficCar);
    r.method("ActivateSelfDestructWhenAwayFromThePlayer", &TrafficCar::ActivateSelfDestructWhenAwayFromThePlayer);
    r.method("SelfDestructWhenAwayFromThePlayerInit", &TrafficCar::SelfDestructWhenAwayFromThePlayerInit);
    r.method("SetUp_Traffic_Car", &TrafficCar::SetUp_Traffic_Car);
    r.method("Get_avanceNode", &TrafficCar::Get_avanceNode);
    r.method("GetSpeed", &TrafficCar::GetSpeed);
    r.method("ApplyBrake", &TrafficCar::ApplyBrake);
    r.method("FixedRaycasts", &TrafficCar::FixedRaycasts);
    r.method("TestWay", &TrafficCar::TestWay);
}
