// The traffic car's perception: forward sensors, the choice of the next lane, bearings and line of sight.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/WaypointsContainer.h"

using namespace engine;

namespace {

// Nothing relevant within this many metres of an exit's entry.
constexpr float kClearDistance = 30;

// What a hit stands for: the struck body's object, or the collider's own when it has no body.
Transform* hit_transform(const RaycastHit& hit) {
    GameObject* o = hit.bodyObject();
    return o ? o->transform() : nullptr;
}

} // namespace

const std::vector<Ref<WaypointsContainer>>& TrafficCar::exitWays() const {
    static const std::vector<Ref<WaypointsContainer>> none;
    const WaypointsContainer* w = atualWayScript.get();
    if (!w) return none;
    return w->nextWay(w->singleLine() || sideAtual != 0 ? 1 : 0);
}

const std::vector<int>& TrafficCar::exitSides() const {
    static const std::vector<int> none;
    const WaypointsContainer* w = atualWayScript.get();
    if (!w) return none;
    return w->nextWaySide(w->singleLine() || sideAtual != 0 ? 1 : 0);
}

float TrafficCar::FixedRaycasts() {
    behind = {};
    Transform* c1 = mRayC1.get();
    Transform* c2 = mRayC2.get();
    if (!c1 || !c2) return 0;
    const float range = speed < 3 ? 4.0f : 6.0f;
    // The sensors look where the car steers.
    c1->set_localEulerAngles({0, steer, 0});
    c2->set_localEulerAngles({0, steer, 0});
    const int mask = tSystem ? tSystem->rayCastLayer : Physics::DefaultRaycastLayers;
    const Vector3 origins[] = {(c1->position() + c2->position()) * 0.5f, c1->position(), c2->position()};
    const Vector3 directions[] = {c1->forward(), c1->forward(), c2->forward()};
    // The three rays walk the broadphase together; the first that hits decides.
    sensorRays_.clear();
    for (int i = 0; i < 3; ++i) sensorRays_.add(origins[i], directions[i], range, mask);
    RaycastHit hit;
    bool found = false;
    for (int i = 0; i < 3 && !found; ++i) found = sensorRays_.Raycast(size_t(i), hit);
    if (!found) return 0;

    const float d = hit.distance;
    if (d <= 0) return 0;
    Transform* seen = hit_transform(hit);
    behind = seen;
    if (seen && speed < 2 && status != StatusCar::waitingForAnotherVehicleToPass &&
        status != StatusCar::stoppedAtTrafficLights && status != StatusCar::Undefined) {
        GameObject* o = seen->gameObject();
        if (o->CompareTag("Stop")) {
            status = StatusCar::stoppedAtTrafficLights;
        } else if (const TrafficCar* other = o->GetComponent<TrafficCar>()) {
            // A queue behind a signal reports the signal down the line.
            const bool passOn = other->status == StatusCar::waitingForAnotherVehicleToPass ||
                                other->status == StatusCar::stoppedAtTrafficLights;
            status = passOn ? other->status : StatusCar::Undefined;
        }
    }
    if (d < 1 || speed < 0.5f) return 20000;
    return 216 * speed / d;
}

int TrafficCar::TestWay() {
    const int n = int(std::min(exitWays().size(), exitSides().size()));
    if (n == 0) return -1;  // no exit: nothing to choose
    const int r = Random::Range(0, n);
    if (n < 2) return r;
    if (!CheckStoped(r) && VerifyTraffic(r, kClearDistance) >= kClearDistance && !VerifyNodeSteerCarefully2(r))
        return r;
    float best = 0;
    int choice = r;
    for (int k = 0; k < n; ++k) {
        if (CheckStoped(k)) continue;
        const float c = VerifyTraffic(k, kClearDistance);
        if (c == kClearDistance) return k;
        if (c < kClearDistance && c > best) {
            best = c;
            choice = k;
        }
    }
    return choice;
}

bool TrafficCar::CheckStoped(int way) const {
    const auto& ways = exitWays();
    if (way < 0 || way >= int(ways.size())) return true;
    const WaypointsContainer* w = ways[size_t(way)].get();
    // A way that is gone leads nowhere either.
    return !w || w->bloked;
}

float TrafficCar::VerifyTraffic(int t, float mts) const {
    const Vector3 lift{0, 0.5f, 0};
    const Vector3 from = GetNodeNextWay(t, 0) + lift;
    const Vector3 along = GetNodeNextWay(t, 1) + lift - from;
    if (along.magnitude() < 1e-6f) return mts;
    RaycastHit hit;
    if (!Physics::Raycast(from, along.normalized(), hit, mts)) return mts;
    Transform* seen = hit_transform(hit);
    const TrafficCar* car = seen ? seen->gameObject()->GetComponent<TrafficCar>() : nullptr;
    if (!car) return mts;
    return car->speed < 8 ? hit.distance : mts - 1;
}

bool TrafficCar::VerifyNodeSteerCarefully2(int t) const {
    const WaypointsContainer* w = atualWayScript.get();
    if (!w || !w->oneway || !w->doubleLine) return false;
    const float a = GetAngulo(*transform(), GetNodeNextWay(t, 0));
    return sideAtual == 0 ? (a > 20 && a < 90) : (a > 270 && a < 340);
}

Vector3 TrafficCar::GetNodeNextWay(int way, int node) const {
    const auto& ways = exitWays();
    const auto& sides = exitSides();
    if (way < 0 || way >= int(ways.size()) || way >= int(sides.size())) return Vector3::zero();
    const WaypointsContainer* w = ways[size_t(way)].get();
    return w ? w->Node(sides[size_t(way)], node, 0) : Vector3::zero();
}

float TrafficCar::GetAngulo(const Transform& origem, Vector3 target) {
    const Vector3 local = origem.InverseTransformPoint(target);
    if (local.x == 0 && local.z == 0) return 0;
    float a = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    if (a < 0) a += 360;
    return a >= 360 ? a - 360 : a;
}

bool TrafficCar::InTheFieldOfVision(Vector3 source, const Transform& target) {
    const Vector3 lift{0, 1, 0};
    RaycastHit hit;
    // Trigger volumes (stop and job volumes) hide nothing.
    if (!Physics::Linecast(source + lift, target.position() + lift, hit, Physics::AllLayers,
                           QueryTriggerInteraction::Ignore))
        return true;
    // A part of the target, however deep and whether or not the target is a root, does not hide it.
    for (Transform* t : {hit.transform(), hit_transform(hit)})
        for (; t; t = t->parent())
            if (t == &target) return true;
    return false;
}
