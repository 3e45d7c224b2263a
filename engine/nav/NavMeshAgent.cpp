/*
 * Ties a game object to one agent in Detour's crowd. Around each crowd step, before_step places
 * the agent again if needed and hands over the current settings, then after_step reads back its
 * position, notes arrival or failure and writes the transform. index_ is the link to the crowd,
 * with -1 meaning off the mesh, while hasDestination_, arrived_ and stopped_ decide whether a path
 * should be requested. simPos_ lies on the mesh itself: baseOffset is added on the way to the
 * object and taken off positions given for the agent.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavWorld.h"

namespace engine {

namespace {

// Detour slows agents down ever more as they near the goal; closer than this counts as there.
constexpr float kArriveDistance = 0.1f;
// A squared distance: the object must be more than 0.001 units from where the agent put it to
// count as moved.
constexpr float kMovedEpsilonSq = 1e-6f;
// Half sizes of the box searched around a destination: 20 units to each side, 10 up and 10 down.
constexpr float kTargetSearch[3] = {20.0f, 10.0f, 20.0f};

Vector3 vec(const float* f) { return {f[0], f[1], f[2]}; }

bool pending_state(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

dtCrowdAgentParams params_of(const NavMeshAgent& a, int filter) {
    dtCrowdAgentParams p{};
    // Clamps keep odd field values out of the crowd, and the ranges below grow with the clamped
    // radius: 0.4 gives a query range of 4.8 and a path optimization range of 12.
    p.radius = std::clamp(a.radius, 0.05f, NavCrowd::kMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    int quality = int(a.obstacleAvoidanceType);
    if (quality > 0) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Detour's avoidance presets count from 0 while 0 here means no avoidance, so low quality
        // (1) becomes preset 0 and high quality (4) becomes preset 3.
        p.obstacleAvoidanceType = (unsigned char)std::min(quality - 1, 3);
    }
    p.queryFilterType = (unsigned char)filter;
    return p;
}

} // namespace

// Null both off the mesh and for an inactive slot, so callers need a single test before reading
// crowd state.
const dtCrowdAgent* NavMeshAgent::crowd_agent() const {
    if (index_ < 0) return nullptr;
    const dtCrowdAgent* ag = NavWorld::get().crowd().crowd()->getAgent(index_);
    return ag && ag->active ? ag : nullptr;
}

// ---- placement ----

bool NavMeshAgent::place(Vector3 position) {
    NavWorld& nav = NavWorld::get();
    nav.update();   // may put this agent back itself; it is placed afresh below either way
    // Gives up the old slot first, so that one component never holds two agents in the crowd.
    leave_crowd();
    // Recorded before the outcome is known: after a failure, before_step waits for a different
    // version instead of searching the same mesh every step.
    meshVersion_ = nav.version();
    offMeshPosition_ = position;
    NavCrowd& crowd = nav.crowd();
    filterMask_ = areaMask;
    filter_ = crowd.filter_index(areaMask);
    const float pos[3] = {position.x, position.y, position.z};
    // Reaches 2 units to each side, and up and down by the agent's height if that is more than 2.
    // A point farther from the mesh than this is not snapped to it.
    const float ext[3] = {2.0f, std::max(2.0f, height), 2.0f};
    dtPolyRef ref = 0;
    float nearest[3];
    nav.query()->findNearestPoly(pos, ext, crowd.filter(areaMask), &ref, nearest);
    // Returns with index_ at -1 and the position kept in offMeshPosition_, from where a later
    // attempt can start.
    if (!ref) return false;
    dtCrowdAgentParams p = params_of(*this, filter_);
    int idx = crowd.crowd()->addAgent(nearest, &p);
    if (idx < 0) {
        Log::error("NavMeshAgent: the crowd is full");
        return false;
    }
    index_ = idx;
    // Success rearms the warning, so it appears once for each stretch off the mesh.
    warnedOffMesh_ = false;
    simPos_ = vec(nearest);
    write_transform();
    return true;
}

void NavMeshAgent::leave_crowd() {
    if (index_ >= 0) NavWorld::get().crowd().crowd()->removeAgent(index_);
    index_ = -1;
}

void NavMeshAgent::rejoin() {
    // The crowd was started afresh: the old index means nothing now.
    bool was_on = index_ >= 0;
    index_ = -1;
    if (!isActiveAndEnabled()) return;
    // An agent that was on the mesh returns to where the simulation had it; the others try the
    // spot of their last failed placement.
    Vector3 at = was_on ? simPos_ : offMeshPosition_;
    if (place(at)) {
        // The new slot knows nothing of the old target, so the path has to be requested again.
        if (hasDestination_ && !arrived_ && !stopped_) request_move();
    } else if (was_on) {
        lost_mesh();
    }
}

void NavMeshAgent::lost_mesh() {
    // It stays where it stood, without a path, until the mesh comes back under it.
    offMeshPosition_ = simPos_;
    // Marks this version as tried, so before_step makes its next attempt after the mesh has
    // changed.
    meshVersion_ = NavWorld::get().version();
    hasDestination_ = arrived_ = pathKnown_ = partial_ = false;
    Log::warning("NavMeshAgent on " + gameObject()->name + " lost the mesh under it");
}

// Enlists even if placement then fails, since before_step can place the agent later. stopped_ is
// not reset here or in OnDisable, so a stopped agent is still stopped when enabled again.
void NavMeshAgent::OnEnable() {
    NavWorld::get().crowd().enlist(this);
    hasDestination_ = arrived_ = pathKnown_ = partial_ = false;
    if (!place(transform()->position() - Vector3{0, baseOffset, 0}) && !warnedOffMesh_) {
        warnedOffMesh_ = true;
        Log::warning("NavMeshAgent on " + gameObject()->name +
                     ": failed to create agent because it is not close enough to the NavMesh");
    }
}

void NavMeshAgent::OnDisable() {
    leave_crowd();
    NavWorld::get().crowd().dismiss(this);
    hasDestination_ = arrived_ = pathKnown_ = partial_ = false;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled()) return false;
    // Cleared whether or not the new place is on the mesh, so a failed warp also ends the old
    // journey.
    hasDestination_ = arrived_ = pathKnown_ = partial_ = false;
    return place(position - Vector3{0, baseOffset, 0});
}

// ---- paths ----

void NavMeshAgent::request_move() {
    if (index_ < 0) return;
    NavWorld& nav = NavWorld::get();
    dtNavMeshQuery* query = nav.query();   // brings the mesh up to date first
    NearestTarget& t = nearestTarget_;
    // Chasing a player who stands still asks for the same point every frame.
    if (std::memcmp(&t.point, &destination_, sizeof(Vector3)) != 0 || t.meshVersion != nav.version() ||
        t.areaMask != areaMask) {
        const float pos[3] = {destination_.x, destination_.y, destination_.z};
        dtPolyRef found = 0;
        query->findNearestPoly(pos, kTargetSearch, nav.crowd().filter(areaMask), &found, t.nearest);
        // A search that found nothing is remembered too, with ref 0, so repeating a hopeless
        // destination costs no new search until the point, mesh or mask changes.
        t.point = destination_;
        t.meshVersion = nav.version();
        t.areaMask = areaMask;
        t.ref = found;
    }
    const dtPolyRef ref = dtPolyRef(t.ref);
    float nearest[3] = {t.nearest[0], t.nearest[1], t.nearest[2]};
    pathKnown_ = partial_ = false;
    if (!ref || !nav.crowd().crowd()->requestMoveTarget(index_, ref, nearest)) {
        // Drops the previous target as well, or the agent would go on walking to the old goal.
        nav.crowd().crowd()->resetMoveTarget(index_);
        hasDestination_ = false;
    }
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) return false;
    // Updates before index_ is tested, because a changed mesh may put the agent back or take it
    // off.
    NavWorld::get().update();
    if (index_ < 0) {
        Log::error("NavMeshAgent on " + gameObject()->name +
                   ": SetDestination can only be called on an active agent that has been placed on a NavMesh");
        return false;
    }
    destination_ = target;
    hasDestination_ = true;
    arrived_ = false;
    pathKnown_ = partial_ = false;
    // While stopped, the target is just stored; set_isStopped(false) requests the path later.
    if (!stopped_) request_move();
    return hasDestination_;
}

// Once the path is valid this is the target snapped to the mesh, which may differ from the point
// asked for. Before that it is the raw point, and without a destination it is the agent's own
// position.
Vector3 NavMeshAgent::destination() const {
    const dtCrowdAgent* ag = crowd_agent();
    if (ag && hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) return vec(ag->targetPos);
    return hasDestination_ ? destination_ : nextPosition();
}

void NavMeshAgent::set_isStopped(bool on) {
    if (on == stopped_) return;
    stopped_ = on;
    // Nothing to halt or resume without a journey under way; the flag alone is kept and obeyed by
    // the next SetDestination.
    if (index_ < 0 || !hasDestination_ || arrived_) return;
    if (on) NavWorld::get().crowd().crowd()->resetMoveTarget(index_);
    else request_move();
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = arrived_ = pathKnown_ = partial_ = false;
    if (index_ >= 0) NavWorld::get().crowd().crowd()->resetMoveTarget(index_);
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = crowd_agent();
    return ag && hasDestination_ && !arrived_ && !stopped_ && pending_state(ag->targetState);
}

bool NavMeshAgent::hasPath() const { return hasDestination_ && !arrived_ && pathKnown_; }

// Arrival ends hasPath but leaves pathKnown_ set, so the status still tells whether the finished
// path was complete or partial.
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (pathKnown_) return partial_ ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return NavMeshPathStatus::PathInvalid;
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* ag = crowd_agent();
    if (!ag || !hasDestination_) return 0;
    if (arrived_) return Vector3::Distance(simPos_, vec(ag->targetPos));
    if (!pathKnown_ || stopped_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return std::numeric_limits<float>::infinity();
    if (ag->ncorners == 0) return Vector3::Distance(simPos_, vec(ag->targetPos));
    // The crowd keeps just the next few corners. Unless the last one is flagged as the end of the
    // path, their sum would be too short, so the distance counts as unknown.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return std::numeric_limits<float>::infinity();
    float d = 0;
    Vector3 from = simPos_;
    // Adds up the legs from the agent through each corner: a first corner 3 units away and the end
    // 4 units beyond it give 7.
    for (int i = 0; i < ag->ncorners; ++i) {
        Vector3 c = vec(&ag->cornerVerts[i * 3]);
        d += Vector3::Distance(from, c);
        from = c;
    }
    return d;
}

Vector3 NavMeshAgent::steeringTarget() const {
    const dtCrowdAgent* ag = crowd_agent();
    // ncorners is tested first because cornerVerts holds a usable first corner only when the count
    // is above zero.
    if (!ag || ag->ncorners == 0 || !hasPath()) return nextPosition();
    return vec(ag->cornerVerts);
}

// ---- motion ----

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = crowd_agent();
    return ag ? vec(ag->vel) : Vector3{};
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = crowd_agent();
    // Without a target the crowd only nudges agents apart; that is not steering.
    return ag && ag->targetState != DT_CROWDAGENT_TARGET_NONE ? vec(ag->nvel) : Vector3{};
}

Vector3 NavMeshAgent::nextPosition() const {
    if (index_ >= 0) return simPos_ + Vector3{0, baseOffset, 0};
    return transform()->position();
}

void NavMeshAgent::set_nextPosition(Vector3 p) {
    if (!isActiveAndEnabled()) return;
    NavWorld& nav = NavWorld::get();
    nav.update();
    if (index_ < 0) return;
    dtCrowdAgent* ag = nav.crowd().crowd()->getEditableAgent(index_);
    if (!ag || !ag->active) return;
    const float target[3] = {p.x, p.y - baseOffset, p.z};
    // The corridor slides the position along the mesh surface under the area filter and stops at
    // its edges, so the result can fall short of the point asked for. Copying it to npos keeps
    // crowd and corridor in agreement.
    if (ag->corridor.movePosition(target, nav.query(), nav.crowd().filter(areaMask))) {
        dtVcopy(ag->npos, ag->corridor.getPos());
        simPos_ = vec(ag->npos);
    }
    write_transform();
}

void NavMeshAgent::write_transform() {
    if (!updatePosition) return;
    // Remembered so that before_step can tell the agent's own writes from moves made by other
    // code.
    written_ = simPos_ + Vector3{0, baseOffset, 0};
    transform()->set_position(written_);
}

// Runs before each step, so changes to the public fields take effect without setters. Needs a
// valid index_, which before_step makes sure of.
void NavMeshAgent::push_params() {
    // Compared before filterMask_ is overwritten below, or a change of mask would go unnoticed.
    bool mask_changed = filterMask_ != areaMask;
    NavCrowd& crowd = NavWorld::get().crowd();
    filterMask_ = areaMask;
    filter_ = crowd.filter_index(areaMask);
    dtCrowdAgentParams p = params_of(*this, filter_);
    crowd.crowd()->updateAgentParameters(index_, &p);
    // The new mask may forbid the path it is on: plan again under it.
    if (mask_changed && hasDestination_ && !arrived_ && !stopped_) request_move();
}

void NavMeshAgent::before_step() {
    if (!isActiveAndEnabled()) return;
    NavWorld& nav = NavWorld::get();
    if (index_ < 0) {
        // Off the mesh: try again whenever the mesh has changed (a scene with ground here loaded).
        if (meshVersion_ == nav.version()) return;
        // An object the agent moves may have been carried elsewhere meanwhile, so its transform
        // leads. With updatePosition off the transform says nothing about the agent, and the
        // stored spot is used.
        Vector3 at = updatePosition ? transform()->position() - Vector3{0, baseOffset, 0} : offMeshPosition_;
        if (place(at) && hasDestination_ && !arrived_ && !stopped_) request_move();
        return;
    }
    // A failed placement here leaves the agent off the mesh with its destination kept, and the
    // branch above retries once the mesh version changes.
    if (updatePosition && (transform()->position() - written_).sqrMagnitude() > kMovedEpsilonSq) {
        // Moved by someone else: start from there, keeping the destination.
        if (!place(transform()->position() - Vector3{0, baseOffset, 0})) return;
        if (hasDestination_ && !arrived_ && !stopped_) request_move();
    }
    push_params();
}

void NavMeshAgent::after_step(float dt) {
    if (index_ < 0 || !isActiveAndEnabled()) return;
    dtCrowd* crowd = NavWorld::get().crowd().crowd();
    const dtCrowdAgent* ag = crowd->getAgent(index_);
    if (!ag || !ag->active) return;
    // The crowd no longer finds a polygon for the agent. simPos_ has not been refreshed yet, so
    // lost_mesh keeps the position from before this step.
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        leave_crowd();
        lost_mesh();
        return;
    }
    simPos_ = vec(ag->npos);
    if (hasDestination_ && !arrived_ && !stopped_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // Set before the distance test, because remainingDistance answers infinity while it is
            // false.
            pathKnown_ = true;
            partial_ = ag->partial;
            // The minimum matters for the default stoppingDistance of 0, which becomes 0.1. An
            // infinite distance never passes, so arrival waits until the end of the path is among
            // the corners.
            if (remainingDistance() <= std::max(stoppingDistance, kArriveDistance)) {
                arrived_ = true;
                // Without a target the crowd brakes the agent; destination_ itself is kept.
                crowd->resetMoveTarget(index_);
            }
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            hasDestination_ = false;
            pathKnown_ = false;
        }
    }
    write_transform();
    if (updateRotation) {
        // Turns about the vertical axis only, and below 0.1 units per second the facing is held,
        // as so slow a direction is mostly jitter. At 120 degrees per second a step of 0.02
        // seconds turns by at most 2.4 degrees.
        Vector3 dir{ag->nvel[0], 0, ag->nvel[2]};
        if (dir.sqrMagnitude() > 0.01f) {
            Transform* t = transform();
            t->set_rotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(dir), angularSpeed * dt));
        }
    }
}

void NavMeshAgent::reflect(Reflect& r) {
    r.field("speed", speed);
    r.field("angularSpeed", angularSpeed);
    r.field("acceleration", acceleration);
    r.field("stoppingDistance", stoppingDistance);
    r.field("radius", radius);
    r.field("height", height);
    r.field("baseOffset", baseOffset);
    r.field("updatePosition", updatePosition);
    r.field("updateRotation", updateRotation);
    r.field("areaMask", areaMask);
    r.field("obstacleAvoidanceType", obstacleAvoidanceType);
    // State is exposed through lambdas over the getters, so a read works out the value at that
    // moment.
    r.property("isStopped", [this] { return stopped_; });
    r.property("isOnNavMesh", [this] { return isOnNavMesh(); });
    r.property("hasPath", [this] { return hasPath(); });
    r.property("pathPending", [this] { return pathPending(); });
    r.property("remainingDistance", [this] { return remainingDistance(); });
    r.property("velocityMagnitude", [this] { return velocity().magnitude(); });
    r.method("ResetPath", &NavMeshAgent::ResetPath);
}

} // namespace engine
