/*
 * Models a road as an ordered list of waypoints with lanes offset from it, links lane ends to the
 * lane entries they lead to, and keeps track of who has booked each entry. Node turns a side and
 * an index in driving order into a position, and the linking code builds on it. A rebuild runs
 * ResetWay and GetWaypoints on the ways, fills the shared wpData, then finishes NextWaysCloseOnly
 * on the linked ways before starting NextWays. Bookings are separate from the links, and ResetWay
 * leaves them as they are.
 */
#include "game/traffic/WaypointsContainer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/traffic/TrafficCar.h"

using namespace engine;

namespace {

// Lane entries closer than this to a lane end continue it directly instead of being reached across a junction.
constexpr float kDirectLinkDistance = 3.0f;
constexpr float kRebuildInterval = 0.2f;

int lane(int side) { return side == 0 ? 0 : 1; }

} // namespace

const Transform* WaypointsContainer::node(int i) const {
    if (i < 0 || i >= int(waypoints.size())) return nullptr;
    return waypoints[size_t(i)].get();
}

// Index 0 is where a lane is entered. On a two-way road side 1 follows the waypoint list and side
// 0 runs it backwards: with 4 waypoints, Node(0, 0, 0) uses waypoint 3. A negative widthToUse, set
// for left-hand driving, swaps the lanes across the road. A bad index or lost waypoint gives the
// zero vector, which looks like a real position, so callers keep idx in range.
Vector3 WaypointsContainer::Node(int side, int idx, float nodeSteerCarefully) const {
    const int n = int(waypoints.size());
    if (idx < 0 || idx >= n) return Vector3::zero();
    // Both lanes of a one-way road run in the same direction, and the hand picks which end comes
    // first. nodeSteerCarefully has no effect here.
    if (oneway) {
        const Transform* t = node(rightHand == 0 ? idx : n - 1 - idx);
        if (!t) return Vector3::zero();
        if (!doubleLine) return t->position();
        return t->position() + t->right() * (side != 0 ? widthToUse : -widthToUse);
    }
    // A careful turn aims short of the lane entry: back into the junction along the lane.
    const bool pullBack = idx == 0 && nodeSteerCarefully > 0;
    if (side != 0) {
        const Transform* t = node(idx);
        if (!t) return Vector3::zero();
        Vector3 p = t->position() + t->right() * widthToUse;
        // Side 0 travels against the waypoint's forward, hence the opposite sign in its own
        // return: both move the aim back against the direction of travel.
        return pullBack ? p - t->forward() * nodeSteerCarefully : p;
    }
    const Transform* t = node(n - 1 - idx);
    if (!t) return Vector3::zero();
    Vector3 p = t->position() - t->right() * widthToUse;
    return pullBack ? p + t->forward() * nodeSteerCarefully : p;
}

// Starts at node idx and goes mts along that waypoint's own forward, with no limit at the next
// node. On a left-hand one-way double-line road the lanes come out swapped against Node: with
// widthToUse -3, side 0 lands at -3 along right, where Node puts side 1. TrafficSystem::Place
// allows for this when it sets the car's side.
Vector3 WaypointsContainer::AvanceNode(int side, int idx, float mts) const {
    const int n = int(waypoints.size());
    float u = widthToUse;
    if (side == 0 && doubleLine) u = -u;
    if ((side == 0 && !oneway) || (oneway && rightHand != 0)) {
        const Transform* t = node(n - 1 - idx);
        return t ? t->position() - t->forward() * mts - t->right() * u : Vector3::zero();
    }
    const Transform* t = node(idx);
    return t ? t->position() + t->forward() * mts + t->right() * u : Vector3::zero();
}

Quaternion WaypointsContainer::NodeRotation(int side, int idx) const {
    const int n = int(waypoints.size());
    if (idx < 0 || idx >= n - 1) return Quaternion::identity();
    const bool forwardOrder = (side != 0 && !oneway) || (oneway && rightHand == 0);
    const Transform* from = node(forwardOrder ? idx : n - 1 - idx);
    const Transform* to = node(forwardOrder ? idx + 1 : n - 2 - idx);
    if (!from || !to) return Quaternion::identity();
    return Quaternion::LookRotation(to->position() - from->position());
}

float WaypointsContainer::GetAngulo180(const Transform& origem, Vector3 target) {
    const Vector3 a = origem.forward();
    const Vector3 b = target - origem.position();
    if (a.magnitude() * b.magnitude() < 1e-15f) return 0;
    // atan2 of the cross product's length and the dot product gives 0 to 180 without a sign: a
    // target square to the left and one square to the right both read 90.
    return std::atan2(Vector3::Cross(a, b).magnitude(), Vector3::Dot(a, b)) * Mathf::Rad2Deg;
}

// ---- reservations ----

Ref<Transform> WaypointsContainer::GetNodeZeroOldWay(int side) const {
    Transform* h = GetNodeZeroCar(side).get();
    TrafficCar* car = h ? h->gameObject()->GetComponent<TrafficCar>() : nullptr;
    return car ? car->myOldWay : Ref<Transform>();
}

// Takes the entry if it is free or force is set, recording the car together with the way it comes
// from. The result says whether nodeCar holds the entry afterwards, so a holder asking again gets
// true and keeps its first origin.
bool WaypointsContainer::SetNodeZero(int side, Transform* nodeWay, Transform* nodeCar, bool force) {
    Ref<Transform>& h = holder(side);
    // A holder whose object is gone reads as none: its entry is free.
    if (!h || force) {
        h = nodeCar;
        origin(side) = nodeWay;
    }
    return nodeCar && h.get() == nodeCar;
}

// A car that does not hold the entry cannot clear it unless force is set. The result says whether
// the entry is free afterwards, not whether this call freed it.
bool WaypointsContainer::UnSetNodeZero(int side, Transform* carTransform, bool force) {
    Ref<Transform>& h = holder(side);
    if (force || (carTransform && h.get() == carTransform)) {
        h.reset();
        origin(side).reset();
    }
    return !h;
}

bool WaypointsContainer::BookNodeZero(TrafficCar& trafficCar) {
    const int side = lane(trafficCar.sideAtual);
    Transform* self = trafficCar.transform();
    Transform* from = trafficCar.myOldWay.get();
    if (SetNodeZero(side, from, self, false)) return true;

    // A car still in the first phase of a careful turn gives way to traffic that is not turning across.
    Transform* h = holder(side).get();
    TrafficCar* other = h ? h->gameObject()->GetComponent<TrafficCar>() : nullptr;
    if (!trafficCar.nodeSteerCarefully && other && other->Get_avanceNode() && h != trafficCar.behind.get())
        SetNodeZero(side, from, self, true);
    if (holder(side).get() == self) return true;

    // Followers from the same lane of the same way share the entry.
    Transform* heldFrom = origin(side).get();
    // True here shares the entry while the booking stays with the other car. A car with no old way
    // cannot share.
    if (from && heldFrom == from) return other && trafficCar.myOldSideAtual == other->myOldSideAtual;
    return false;
}

bool WaypointsContainer::TestDoNotConnectTo(const WaypointsContainer* t) const {
    if (!t) return false;
    for (const Ref<WaypointsContainer>& w : doNotConnectTo)
        if (w.get() == t) return true;
    return false;
}

// ---- graph build ----

void WaypointsContainer::ResetWay() {
    // Both link passes skip lane ends that already have exits, so lists left from an earlier build
    // would keep those ends from being linked afresh.
    nextWay0.clear();
    nextWay1.clear();
    nextWaySide0.clear();
    nextWaySide1.clear();
    directConnectSide = {};
    width = std::abs(width);
}

void WaypointsContainer::GetWaypoints() {
    waypoints.clear();
    // The order in which the children come back becomes the order of the road.
    for (Transform* t : gameObject()->GetComponentsInChildren<Transform>(false))
        if (t != transform()) waypoints.emplace_back(t);
    WaypointsSetAngle();
}

void WaypointsContainer::WaypointsSetAngle() {
    const int n = int(waypoints.size());
    if (n < 2) return;
    // Each waypoint faces from its previous neighbour to its next, the ends standing in for the
    // missing one: of 4, waypoint 2 looks from 1 to 3 and waypoint 0 from itself to 1. The
    // sideways offsets in Node rely on these directions.
    for (int i = 0; i < n; ++i) {
        const Transform* before = node(i == 0 ? 0 : i - 1);
        const Transform* after = node(i == n - 1 ? n - 1 : i + 1);
        Transform* t = waypoints[size_t(i)].get();
        if (!t || !before || !after) continue;
        const Vector3 along = after->position() - before->position();
        if (along.sqrMagnitude() > 1e-10f) t->set_rotation(Quaternion::LookRotation(along));
    }
}

std::vector<int> WaypointsContainer::laneEnds() const {
    if (singleLine()) return {1};
    return {1, 0};
}

// Before the junction pass only a direct continuation fills a lane end's exits. (On a one-way way slot 0 of
// directConnectSide also marks a way fed by a one-way predecessor, so it cannot tell this on its own.)
bool WaypointsContainer::continued(int side) const { return !nextWay(side).empty(); }

void WaypointsContainer::forEachOpenLaneEnd(
    const std::function<void(int side, Vector3 end, const TrafficSystem::WpData& table)>& fn) {
    if (waypoints.size() < 2 || !wpData) return;
    const int n = int(waypoints.size());
    for (int side : laneEnds())
        if (!continued(side)) fn(side, Node(side, n - 1, 0), *wpData);
}

void WaypointsContainer::NextWaysCloseOnly() {
    forEachOpenLaneEnd([this](int side, Vector3 e, const TrafficSystem::WpData& t) {
        for (size_t i = 0; i < t.size(); ++i) {
            WaypointsContainer* w = t.tsParent[i].get();
            if (!t.tsActive[i] || !w || w == this) continue;
            if (!(Vector3::Distance(t.tf01[i], e) < kDirectLinkDistance)) continue;
            if (TestDoNotConnectTo(w) || w->TestDoNotConnectTo(this)) continue;
            if (t.tsOneway[i] != oneway || t.tsOnewayDoubleLine[i] != doubleLine) continue;
            nextWay(side) = {Ref<WaypointsContainer>(w)};
            nextWaySide(side) = {t.tsSide[i]};
            directConnectSide[size_t(side)] = w;
            if (oneway) w->directConnectSide[0] = this;
            return;
        }
    });
}

bool WaypointsContainer::acceptsJunctionExit(int side, const TrafficSystem::WpData& t, size_t i, Vector3 e,
                                             float d) const {
    WaypointsContainer* w = t.tsParent[i].get();
    if (!t.tsActive[i] || !(d < limitNodeDistance) || d < kDirectLinkDistance || !w) return false;
    const bool entryOneway = t.tsOneway[i];
    const int s = t.tsSide[i];
    // A single-line one-way way fed straight by its predecessor takes no junction traffic.
    if (entryOneway && !t.tsOnewayDoubleLine[i] && (s != 1 || w->directConnectSide[0])) return false;
    if (TestDoNotConnectTo(w) || w->TestDoNotConnectTo(this)) return false;
    // That end of a two-way way continues straight into another way: it is no junction.
    if (!entryOneway && w->directConnectSide[s == 0 ? 1 : 0]) return false;
    if (w == this) return false;
    // The entry must belong to the end of that way nearest to us, and lie nearer our lane end than our other
    // lane's end: an entry across the block belongs to another junction.
    if (!entryOneway && !(Vector3::Distance(e, w->Node(s == 0 ? 1 : 0, 0, 0)) > d)) return false;
    const int n = int(waypoints.size());
    if (!oneway && !(Vector3::Distance(Node(side == 0 ? 1 : 0, n - 1, 0), t.tf01[i]) > d)) return false;
    return true;
}

void WaypointsContainer::NextWays() {
    if (waypoints.size() < 2 || !wpData) return;
    forEachOpenLaneEnd([this](int side, Vector3 e, const TrafficSystem::WpData& t) {
        for (size_t i = 0; i < t.size(); ++i) {
            const float d = Vector3::Distance(e, t.tf01[i]);
            if (!acceptsJunctionExit(side, t, i, e, d)) continue;
            nextWay(side).push_back(t.tsParent[i]);
            nextWaySide(side).push_back(t.tsSide[i]);
        }
    });
    // A width of 3 becomes 3 for hand 0 and -3 otherwise. InvertNodesDirection does not look at
    // singleLine, so the 0 that keeps AvanceNode on the centre line comes from here, and a change
    // of hand needs a rebuild after it.
    widthToUse = singleLine() ? 0 : (rightHand == 0 ? std::abs(width) : -std::abs(width));
    // A one-way road is open with an exit on either lane, while a two-way road needs one on both.
    bloked = oneway ? nextWay0.empty() && nextWay1.empty() : nextWay0.empty() || nextWay1.empty();
}

void WaypointsContainer::InvertNodesDirection(int hand_Right) {
    rightHand = hand_Right;
    widthToUse = hand_Right != 0 ? -std::abs(width) : std::abs(width);
}

void WaypointsContainer::RefreshAllWayPoints() {
    // A rebuild covers the whole road graph, not just this way, so calls that follow too soon are
    // dropped.
    if (Time::time - _timer < kRebuildInterval) return;
    _timer = Time::time;
    if (TrafficSystem::Instance) TrafficSystem::Instance->UpdateAllWayPoints();
}

void WaypointsContainer::reflect(Reflect& r) {
    r.field("oneway", oneway);
    r.field("doubleLine", doubleLine);
    r.field("width", width);
    r.field("doNotConnectTo", doNotConnectTo);
    r.field("limitNodeDistance", limitNodeDistance);
    r.field("widthToUse", widthToUse);
    r.field("waypoints", waypoints);
    r.field("nextWay0", nextWay0);
    r.field("nextWay1", nextWay1);
    r.field("nextWaySide0", nextWaySide0);
    r.field("nextWaySide1", nextWaySide1);
    r.field("rightHand", rightHand);
    r.field("bloked", bloked);
    r.field("nodeZeroCar0", nodeZeroCar0);
    r.field("nodeZeroCar1", nodeZeroCar1);
    r.field("nodeZeroWay0", nodeZeroWay0);
    r.field("nodeZeroWay1", nodeZeroWay1);
    r.field("directConnectSide", directConnectSide);
    // wpData is the traffic manager's table, listed there once rather than on every way.
    r.field("_timer", _timer);
    r.field("groundScene", groundScene);
    r.method("GetTotalNodes", &WaypointsContainer::GetTotalNodes);
    r.method("ResetWay", &WaypointsContainer::ResetWay);
    r.method("GetWaypoints", &WaypointsContainer::GetWaypoints);
    r.method("NextWaysCloseOnly", &WaypointsContainer::NextWaysCloseOnly);
    r.method("NextWays", &WaypointsContainer::NextWays);
    r.method("InvertNodesDirection", &WaypointsContainer::InvertNodesDirection);
    r.method("RefreshAllWayPoints", &WaypointsContainer::RefreshAllWayPoints);
}
