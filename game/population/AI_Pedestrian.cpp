/*
 * Steers an NPC's navigation agent and animator while it is not hostile. Update first applies the
 * leash to the player, then hands over to AI_Health::Trigger_NPC when a hunted player is near,
 * then ends a flight, and last lets MuckAbout choose a destination. The public methods switch
 * behaviour by changing the shared flags and the agent's speed, which Update reads on its next
 * pass. While actionMode is set, Update does nothing, so each way back to walking has to clear it
 * and lift the agent's stop.
 */
#include "game/population/AI_Pedestrian.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"

using namespace engine;

namespace {

constexpr const char* kActionsState = "actions";
constexpr const char* kLocomotionState = "AI_Locomotion 0";
constexpr int kWaitingAction = 0;
constexpr int kSeatedAction = 6;

// Null when no manager is registered, so callers test the result before reading animator ids or
// masks from it.
AIManager* manager() { return AIManager::Instance.get(); }

} // namespace

void AI_Pedestrian::Awake() {
    GameObject* go = gameObject();
    if (!animator) animator = go->GetComponent<Animator>();
    if (!agent) agent = go->GetComponent<NavMeshAgent>();
    if (!aI_Health) aI_Health = go->GetComponent<AI_Health>();
}

void AI_Pedestrian::OnEnable() {
    // A posed NPC gets no speed or destination here; Start stops its agent and plays the action.
    if (actionMode) return;
    AIManager* ai = manager();
    if (animator && ai) {
        if (isGuard) animator->SetBool(ai->_animID_isGuard, true);
        animator->SetBool(ai->_animID_NPC_mode, true);
    }
    if (agent) {
        agent->speed = aI_Health && aI_Health->injured ? injuredSpeed : normalSpeed;
        agent->stoppingDistance = stoppingDistance;
    }
    MuckAbout();
}

void AI_Pedestrian::Start() {
    AIManager* ai = manager();
    if (actionMode) {
        if (agent) agent->set_isStopped(true);
        if (animator) {
            if (ai) animator->SetFloat(ai->_animID_action_id, float(actionID));
            animator->applyRootMotion = true;
            animator->Play(kActionsState);
        }
    }
    if (animator && ai && aI_Health) animator->SetFloat(ai->_animID_walk_type, aI_Health->walkType);
    if (ai) {
        // The manager's mask replaces the component's own, which counts only without a manager.
        sideWalkAreaMask = ai->sideWalkAreaMask;
        if (!player_T) player_T = ai->player;
    }
}

void AI_Pedestrian::Update() {
    // A stopped agent also suspends the leash, so an NPC held in an action is not recycled however
    // far the player goes.
    if (actionMode || !agent || !agent->isActiveAndEnabled() || agent->isStopped()) return;
    AIManager* ai = manager();
    if (!player_T) return;
    float dist = Vector3::Distance(player_T->position(), transform()->position());
    // Exempt from the leash is only a mission enemy whose isPedestrian is off; either condition
    // alone is not enough.
    if (isPedestrian || !(aI_Health && aI_Health->missionEnemy)) {
        CheckForReSpawn(dist);
        // The leash may just have switched this object off and given it to the manager, so nothing
        // below may steer it.
        if (!gameObject()->activeInHierarchy()) return;
    }
    if ((isSearching_Player || (ai && ai->isMostWanted)) && dist < aggroRange) {
        // Ends a search after one trigger, whereas isMostWanted triggers again on each update that
        // gets here within range.
        isSearching_Player = false;
        if (aI_Health) aI_Health->Trigger_NPC();
    }
    if (isFleeing && dist > aggroRange) {
        isFleeing = false;
        if (aI_Health && aI_Health->injured) {
            if (animator && ai) animator->SetBool(ai->_animID_injured, true);
            SetSpeed(injuredSpeed);
        } else {
            SetSpeed(normalSpeed);
        }
    }
    // A pending path is left alone, or a new target could replace the request before it is
    // answered.
    if (!agent->pathPending() && agent->isActiveAndEnabled()) MuckAbout();
}

// Works in bands with a memory. With reSpawnDist 70, an NPC at 85 is recycled, at 75 it runs to
// the player, at 50 it walks on towards him only if movingTowardsPlayer is already set, and at 34
// it drops that path and wanders again. Update, the only caller, has already checked agent and
// player_T.
void AI_Pedestrian::CheckForReSpawn(float _dist) {
    AIManager* ai = manager();
    if (_dist > reSpawnDist + kRecycleMargin) {
        if (ai && agent) agent->areaMask = ai->road_Sidewalk_AreaMask;
        gameObject()->SetActive(false);
        if (ai) ai->ReadyToRespawn(transform());
        return;
    }
    if (_dist >= reSpawnDist) {
        agent->SetDestination(player_T->position());
        SetSpeed(runningSpeed);
        movingTowardsPlayer = true;
        return;
    }
    if (_dist >= reSpawnDist * 0.5f) {
        if (movingTowardsPlayer) {
            agent->SetDestination(player_T->position());
            SetSpeed(normalSpeed);
        }
        return;
    }
    if (movingTowardsPlayer) {
        movingTowardsPlayer = false;
        SetSpeed(normalSpeed);
        agent->ResetPath();
    }
}

void AI_Pedestrian::MuckAbout() {
    if (!agent) return;
    if (animator)
        if (AIManager* ai = manager()) animator->SetFloat(ai->_animID_speed, agent->velocity().magnitude());
    // Actual velocity feeds the animation, but arrival is judged by the desired one. Above the
    // threshold the current destination stays.
    if (agent->desiredVelocity().magnitude() >= kArrivedSpeed) return;
    if (followWaypoint && !wayPoints.empty()) {
        agent->SetDestination(IterateWaypoint_Index());
        return;
    }
    // A failed sample sets nothing: the next frame draws again.
    Vector3 target;
    if (GetRandomTargetPoint(target)) agent->SetDestination(target);
}

// Steps before reading: with three points and index 0 the order is 1, 2, 0. The list must not be
// empty, which MuckAbout checks.
Vector3 AI_Pedestrian::IterateWaypoint_Index() {
    waypoint_Index = waypoint_Index + 1 >= int(wayPoints.size()) ? 0 : waypoint_Index + 1;
    const Ref<Transform>& w = wayPoints[size_t(waypoint_Index)];
    // A lost waypoint yields the NPC's own position, so it stays put and a later pass moves on to
    // the next point.
    return w ? w->position() : transform()->position();
}

// The box is taken again when the mesh it came from has changed (a city half streamed in or out): one
// triangulation of the whole mesh per NPC and change.
void AI_Pedestrian::RefreshBounds() {
    int version = NavMesh::Version();
    // A negative boundsSize means there is no box yet, so a failed calculation is tried again on
    // the next call even if the version is unchanged.
    if (boundsSize >= 0 && version == boundsVersion_) return;
    boundsVersion_ = version;
    Vector3 lo, hi;
    if (!NavMesh::CalculateBounds(lo, hi)) {
        boundsSize = -std::numeric_limits<float>::infinity();
        return;
    }
    minBoundsPoint = lo;
    maxBoundsPoint = hi;
    boundsSize = Vector3::Distance(lo, hi);
}

bool AI_Pedestrian::GetRandomTargetPoint(Vector3& point) {
    RefreshBounds();
    if (boundsSize < 0) return false;
    Vector3 p{Random::Range(minBoundsPoint.x, maxBoundsPoint.x), Random::Range(minBoundsPoint.y, maxBoundsPoint.y),
              Random::Range(minBoundsPoint.z, maxBoundsPoint.z)};
    NavMeshHit hit;
    // The search radius is a hundredth of the box's diagonal: a flat box of 300 by 400 has a
    // diagonal of 500 and a radius of 5. The mask rejects points off the sidewalks.
    if (!NavMesh::SamplePosition(p, hit, boundsSize / 100, sideWalkAreaMask)) return false;
    point = hit.position;
    return true;
}

void AI_Pedestrian::SetSpeed(float s) {
    if (agent) agent->speed = s;
}

void AI_Pedestrian::SetFleeMode() {
    AIManager* ai = manager();
    actionMode = false;
    if (animator && ai) {
        animator->SetFloat(ai->_animID_action_id, -1);
        // During a hurt animation only the action is ended; stop flag, speed and isFleeing stay as
        // they are. The hurt and fight states clear this bool before they notify health, so a call
        // made from there gets past this test.
        if (animator->GetBool(ai->_animID_isHurting)) return;
    }
    if (agent) agent->set_isStopped(false);
    if (aI_Health && aI_Health->injured) {
        if (animator && ai) animator->SetBool(ai->_animID_injured, true);
        SetSpeed(injuredSpeed);
    } else {
        SetSpeed(runningSpeed);
    }
    if (!player_T && ai) player_T = ai->player;
    // No method here turns waypoints on again, so the NPC wanders at random after its flight.
    followWaypoint = false;
    isFleeing = true;
    // An agent already under way keeps its destination and only changes speed; an idle one draws a
    // random point, not one chosen away from the player.
    MuckAbout();
}

void AI_Pedestrian::Invoke_SetFleeMode(float t) {
    invoke("SetFleeMode", t, [this] { SetFleeMode(); });
}

// Sets no destination: the NPC keeps wandering at running speed until Update finds the player
// within aggroRange.
void AI_Pedestrian::SearchFor_Player() {
    actionMode = false;
    followWaypoint = false;
    if (!player_T)
        if (AIManager* ai = manager()) player_T = ai->player;
    SetSpeed(runningSpeed);
    isSearching_Player = true;
}

void AI_Pedestrian::SetInjured_Walk() {
    actionMode = false;
    if (agent) agent->set_isStopped(false);
    if (animator)
        if (AIManager* ai = manager()) animator->SetBool(ai->_animID_injured, true);
    SetSpeed(injuredSpeed);
}

// A healthy NPC that is no guard is left unchanged.
void AI_Pedestrian::Return_To_Patroling() {
    if (isGuard)
        SearchFor_Player();
    else if (aI_Health && aI_Health->injured)
        SetInjured_Walk();
}

void AI_Pedestrian::WaitForTaxi() {
    if (agent) {
        // Lets the agent path over all areas, while random targets are still drawn with
        // sideWalkAreaMask.
        agent->areaMask = NavMesh::AllAreas;
        agent->set_isStopped(true);
    }
    // Also keeps Update from recycling the waiting rider.
    actionMode = true;
    isPedestrian = false;
    if (aI_Health) aI_Health->isCurrentRider = true;
    actionID = kWaitingAction;
    if (animator) {
        if (AIManager* ai = manager()) animator->SetFloat(ai->_animID_action_id, float(kWaitingAction));
        animator->applyRootMotion = true;
        animator->Play(kActionsState);
    }
}

// Expects WaitForTaxi to have set actionMode, which stays on during the ride. Body, capsule and
// agent are switched off so that neither physics nor navigation moves the seated NPC.
void AI_Pedestrian::Standing_to_RidingTaxi() {
    GameObject* go = gameObject();
    if (auto* body = go->GetComponent<Rigidbody>()) body->isKinematic = true;
    if (auto* capsule = go->GetComponent<CapsuleCollider>()) capsule->enabled = false;
    if (agent) agent->enabled = false;
    if (aI_Health) {
        aI_Health->enabled = false;
        // The rider flag covers only the wait, not the ride.
        aI_Health->isCurrentRider = false;
    }
    if (animator) {
        if (AIManager* ai = manager()) animator->SetFloat(ai->_animID_action_id, float(kSeatedAction));
        animator->Play(kActionsState);
    }
}

void AI_Pedestrian::RidingTaxi_to_Petrolling() {
    GameObject* go = gameObject();
    actionMode = false;
    if (agent) {
        agent->enabled = true;
        // Lifts the stop set by WaitForTaxi; with actionMode cleared as well, Update picks
        // destinations again.
        agent->set_isStopped(false);
    }
    if (animator) animator->Play(kLocomotionState);
    if (auto* body = go->GetComponent<Rigidbody>()) body->isKinematic = false;
    if (auto* capsule = go->GetComponent<CapsuleCollider>()) capsule->enabled = true;
    if (aI_Health) aI_Health->enabled = true;
}

void AI_Pedestrian::DisableIt() {
    // Must be cleared before switching off, or OnEnable would return early when hand_back enables
    // the component again.
    actionMode = false;
    if (agent) agent->set_isStopped(false);
    if (animator) animator->applyRootMotion = false;
    enabled = false;
}

void AI_Pedestrian::reflect(Reflect& r) {
    r.field("isGuard", isGuard);
    r.field("followWaypoint", followWaypoint);
    r.field("wayPoints", wayPoints);
    r.field("waypoint_Index", waypoint_Index);
    r.field("isSearching_Player", isSearching_Player);
    r.field("animator", animator);
    r.field("agent", agent);
    r.field("minBoundsPoint", minBoundsPoint);
    r.field("maxBoundsPoint", maxBoundsPoint);
    r.field("boundsSize", boundsSize);
    r.field("isFleeing", isFleeing);
    r.field("player_T", player_T);
    r.field("aggroRange", aggroRange);
    r.field("reSpawnDist", reSpawnDist);
    r.field("sideWalkAreaMask", sideWalkAreaMask);
    r.field("isPedestrian", isPedestrian);
    r.field("actionMode", actionMode);
    r.field("actionID", actionID);
    r.field("injuredSpeed", injuredSpeed);
    r.field("normalSpeed", normalSpeed);
    r.field("runningSpeed", runningSpeed);
    r.field("stoppingDistance", stoppingDistance);
    r.field("movingTowardsPlayer", movingTowardsPlayer);
    r.field("aI_Health", aI_Health);
    // Measured at each read; -1 means no player is known.
    r.property("distToPlayer", [this] {
        return player_T ? Vector3::Distance(player_T->position(), transform()->position()) : -1.f;
    });
    r.method("SetFleeMode", &AI_Pedestrian::SetFleeMode);
    r.method("Invoke_SetFleeMode", &AI_Pedestrian::Invoke_SetFleeMode);
    r.method("SearchFor_Player", &AI_Pedestrian::SearchFor_Player);
    r.method("SetInjured_Walk", &AI_Pedestrian::SetInjured_Walk);
    r.method("Return_To_Patroling", &AI_Pedestrian::Return_To_Patroling);
    r.method("WaitForTaxi", &AI_Pedestrian::WaitForTaxi);
    r.method("Standing_to_RidingTaxi", &AI_Pedestrian::Standing_to_RidingTaxi);
    r.method("RidingTaxi_to_Petrolling", &AI_Pedestrian::RidingTaxi_to_Petrolling);
    r.method("DisableIt", &AI_Pedestrian::DisableIt);
}
