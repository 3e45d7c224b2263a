/*
 * Runs a melee NPC that switches itself on and off by its distance to the player. OnEnable either
 * takes over from the pedestrian behaviour through EnemyMode_ON or disables the component again.
 * While hostile, Update chases, turns and strikes on timers; past aggroRange it calls
 * EnemyModeOFF, which hands control back. The NPC_Mode flag on AI_Health gates Update, so both
 * switches must keep it in step with the pedestrian component.
 */
#include "game/police/AI_Mele.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/population/AIManager.h"
#include "game/police/HostileSteps.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Pedestrian.h"

using namespace engine;

namespace {

// A uniform draw in [lo, hi) cut down to whole tenths.
float tenths(float lo, float hi) { return std::floor(Random::Range(lo, hi) * 10) / 10; }

} // namespace

void AI_Mele::Awake() {
    GameObject* go = gameObject();
    if (!aI_Health) aI_Health = go->GetComponent<AI_Health>();
    if (!agent) agent = go->GetComponent<NavMeshAgent>();
    if (!animator) animator = go->GetComponent<Animator>();
    if (!RayCastPos) RayCastPos = transform();
}

void AI_Mele::Start() {
    // Replaces whatever the two fields held, so each fighter gets its own pace. A draw of 0.37 is
    // cut to 0.3.
    attackCD = tenths(0.1f, 0.5f);
    newDestinationCD_time = tenths(0.7f, 1.5f);
}

void AI_Mele::OnEnable() {
    if (!player_t) player_t = hostile::player_body();
    if (player_t && Vector3::Distance(transform()->position(), player_t->position()) <= aggroRange) {
        EnemyMode_ON();
        return;
    }
    // An NPC that was already injured is put back into its injured walk before this component goes
    // idle.
    if (aI_Health && aI_Health->injured)
        if (auto* ped = gameObject()->GetComponent<AI_Pedestrian>()) ped->SetInjured_Walk();
    // Being disabled again means the range is tested afresh the next time something enables the
    // component.
    enabled = false;
}

void AI_Mele::EnemyMode_ON() {
    AIManager* ai = AIManager::Instance.get();
    if (agent) {
        agent->obstacleAvoidanceType = ObstacleAvoidanceType::GoodQualityObstacleAvoidance;
        agent->stoppingDistance = stopping_Distance;
    }
    if (enemyIcon) enemyIcon->SetActive(true);
    if (auto* ped = gameObject()->GetComponent<AI_Pedestrian>()) ped->DisableIt();
    // In testMode the preset FightMode and ID_Weapon are kept, which makes a given setup
    // repeatable. Zero or below means fists, above zero a weapon.
    if (!testMode) FightMode = Random::Range(0, 2);
    smoothness = kTakeoverSmoothness;
    if (animator && ai) {
        animator->SetFloat(ai->_animID_fight_id, float(Random::Range(0, 3)));
        animator->SetFloat(ai->_animID_fight_mode, float(FightMode));
    }
    if (meleWeapon_Parent) {
        Transform* weapons = meleWeapon_Parent->transform();
        if (FightMode <= 0) {
            meleWeapon_Parent->SetActive(false);
        } else {
            // The old weapon is hidden before the new draw because ID_Weapon is the only record of
            // which child is showing; drawing first could leave two visible. The range checks
            // matter since No_Of_Weapons is set apart from the real child count, and an index
            // beyond it shows nothing.
            if (ID_Weapon >= 0 && ID_Weapon < weapons->childCount()) weapons->GetChild(ID_Weapon)->gameObject()->SetActive(false);
            if (!testMode) ID_Weapon = Random::Range(0, No_Of_Weapons);
            if (ID_Weapon >= 0 && ID_Weapon < weapons->childCount()) weapons->GetChild(ID_Weapon)->gameObject()->SetActive(true);
            meleWeapon_Parent->SetActive(true);
        }
    }
    // Opens the gate at the top of Update, which returns early while NPC_Mode is set.
    if (aI_Health) aI_Health->NPC_Mode = false;
    if (animator && ai) animator->SetBool(ai->_animID_npc_mode, false);
}

void AI_Mele::Update() {
    AIManager* ai = AIManager::Instance.get();
    if (!ai || !player_t || (aI_Health && aI_Health->NPC_Mode)) return;
    // While the hurt flag is up the whole step is skipped, so neither the strike timer nor the
    // destination countdown advances.
    if (animator && animator->GetBool(ai->_animID_isHurting)) return;
    float dt = Time::deltaTime;
    if (animator && agent) animator->SetFloat(ai->_animID_speed, agent->velocity().magnitude(), smoothness, dt);

    Transform* t = transform();
    float d = Vector3::Distance(t->position(), player_t->position());
    // This is the same limit OnEnable uses; standing exactly at aggroRange counts as inside in
    // both places.
    if (d > aggroRange) {
        EnemyModeOFF();
        return;
    }
    if (agent) agent->speed = d <= shootRange ? normalSpeed : runningSpeed;

    // Farther out the agent turns the body along its path: facing the player through a block would walk it
    // into the wall.
    if (d <= shootRange) {
        hostile::turn_toward(t, player_t->position(), kTurnRate, dt);
    }

    // A strike that is due but held back by the manager's canAttack stays due, because timePassed
    // keeps growing. Once Check_Player has run the timer restarts even if its ray missed, so an
    // attempt costs the full cooldown.
    if (d <= attackRange && timePassed >= attackCD && ai->canAttack) {
        Check_Player();
        timePassed = 0;
    }
    timePassed += dt;
    // The path is requested again only when the countdown runs out, every 0.7 to 1.4 s with the
    // values drawn in Start, instead of every frame.
    if (newDestinationCD <= 0) {
        newDestinationCD = newDestinationCD_time;
        if (agent) agent->SetDestination(player_t->position());
    }
    // The body trails the agent's simulated position smoothly. velocity is the damping state and
    // must survive between frames; the infinite limit leaves the follow speed uncapped.
    if (agent) t->set_position(Vector3::SmoothDamp(t->position(), agent->nextPosition(), velocity, kFollowTime,
                                                   std::numeric_limits<float>::infinity(), dt));
    newDestinationCD -= dt;
}

// Works in two filters: the ray sees only Target_Layer within attackRange, then the first thing
// hit must carry the Player tag. Until both pass, neither the agent nor the animator is touched.
void AI_Mele::Check_Player() {
    if (!RayCastPos) return;
    RaycastHit hit;
    if (!Physics::Raycast(RayCastPos->position(), RayCastPos->forward(), hit, attackRange, Target_Layer)) return;
    if (!hostile::tagged(hit.collider->gameObject(), "Player")) return;
    AIManager* ai = AIManager::Instance.get();
    if (agent) agent->set_isStopped(true);
    if (animator && ai) {
        animator->SetFloat(ai->_animID_fight_id, float(Random::Range(0, 3)));
        animator->SetTrigger(ai->_animID_attackR);
    }
}

// Reverses the takeover: setting NPC_Mode closes Update's gate, the pedestrian component comes
// back on, and this one is disabled until it is enabled again.
void AI_Mele::EnemyModeOFF() {
    if (agent) agent->obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    if (aI_Health) aI_Health->NPC_Mode = true;
    if (enemyIcon) enemyIcon->SetActive(false);
    if (meleWeapon_Parent) meleWeapon_Parent->SetActive(false);
    if (auto* ped = gameObject()->GetComponent<AI_Pedestrian>()) ped->enabled = true;
    enabled = false;
}

void AI_Mele::reflect(Reflect& r) {
    r.field("testMode", testMode);
    r.field("FightMode", FightMode);
    r.field("attackCD", attackCD);
    r.field("attackRange", attackRange);
    r.field("stopping_Distance", stopping_Distance);
    r.field("shootRange", shootRange);
    r.field("aggroRange", aggroRange);
    r.field("meleWeapon_Parent", meleWeapon_Parent);
    r.field("ID_Weapon", ID_Weapon);
    r.field("No_Of_Weapons", No_Of_Weapons);
    r.field("Target_Layer", Target_Layer);
    r.field("player_t", player_t);
    // Computed on each read; -1 stands for no player, which no real distance can equal.
    r.property("distToPlayer", [this] {
        return player_t ? Vector3::Distance(player_t->position(), transform()->position()) : -1.f;
    });
    r.field("timePassed", timePassed);
    r.field("newDestinationCD", newDestinationCD);
    r.field("newDestinationCD_time", newDestinationCD_time);
    r.field("smoothness", smoothness);
    r.field("velocity", velocity);
    r.field("enemyIcon", enemyIcon);
    r.field("normalSpeed", normalSpeed);
    r.field("runningSpeed", runningSpeed);
    r.method("EnemyMode_ON", &AI_Mele::EnemyMode_ON);
    r.method("EnemyModeOFF", &AI_Mele::EnemyModeOFF);
}
