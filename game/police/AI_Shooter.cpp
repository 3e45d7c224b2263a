/*
 * Runs an armed NPC that switches between pedestrian and gunman by its distance to the player.
 * OnEnable enters hostile mode or backs out; Update then picks a melee blow or a shot by range,
 * and EnemyModeOFF undoes the takeover past aggroRange. Update only sets the shoot trigger and the
 * volume, while Shoot makes the sound, flash and bullet. The aim and hand rigs follow the
 * animator's flags through startLerp and BlendRigs, and Show_Weapon sets the muzzle point that the
 * shots use.
 */
#include "game/police/AI_Shooter.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/frame/SoundManager.h"
#include "game/police/HostileSteps.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Pedestrian.h"

using namespace engine;

void AI_Shooter::Awake() {
    GameObject* go = gameObject();
    if (!aI_Health) aI_Health = go->GetComponent<AI_Health>();
    if (!agent) agent = go->GetComponent<NavMeshAgent>();
    if (!animator) animator = go->GetComponent<Animator>();
    // The aim targets belong to the manager, so they are copied into the constraints on the rig's
    // first two children. This has to precede Build, which sets the rig up from its constraints.
    if (AIManager* ai = AIManager::Instance.get(); ai && Aim_Rig) {
        std::vector<WeightedTransform> sources;
        for (const auto& s : ai->aimSources) sources.push_back({s.target, s.weight});
        Transform* rig = Aim_Rig->transform();
        for (int i = 0; i < 2 && i < rig->childCount(); ++i)
            if (auto* aim = rig->GetChild(i)->gameObject()->GetComponent<AimConstraint>()) aim->sourceObjects = sources;
        Aim_Rig->Build();
    }
    if (Hand_Fix_Rig) Hand_Fix_Rig->Build();
}

void AI_Shooter::SetRigs(float weight) {
    if (Aim_Rig) Aim_Rig->weight = weight;
    if (Hand_Fix_Rig) Hand_Fix_Rig->weight = weight;
}

void AI_Shooter::OnEnable() {
    if (!player_t) player_t = hostile::player_body();
    // The distance decides at the moment of enabling: in range the NPC turns hostile, otherwise it
    // is sent back to patrolling and this component goes idle again.
    if (player_t && Vector3::Distance(transform()->position(), player_t->position()) <= aggroRange) {
        EnemyMode_ON();
        return;
    }
    if (auto* ped = gameObject()->GetComponent<AI_Pedestrian>()) ped->Return_To_Patroling();
    enabled = false;
}

void AI_Shooter::EnemyMode_ON() {
    AIManager* ai = AIManager::Instance.get();
    if (agent) agent->obstacleAvoidanceType = ObstacleAvoidanceType::GoodQualityObstacleAvoidance;
    if (enemyIcon) enemyIcon->SetActive(true);
    if (auto* ped = gameObject()->GetComponent<AI_Pedestrian>()) ped->DisableIt();
    if (agent) agent->speed = normalSpeed;
    SetRigs(1);
    smoothness = kTakeoverSmoothness;
    // Stopping kHoldBack short of shootRange keeps the agent inside firing distance, not on its
    // very edge, where a small step by the player would break off the fire.
    if (agent) agent->stoppingDistance = shootRange - kHoldBack;
    if (animator && ai) animator->SetBool(ai->_animID_isAiming, true);
    Equip_Weapon();
    // Update does nothing while NPC_Mode is set, so this is what lets the fight begin.
    if (aI_Health) aI_Health->NPC_Mode = false;
    if (animator && ai) animator->SetBool(ai->_animID_NPC_mode, false);
}

void AI_Shooter::Equip_Weapon() {
    SetRigs(1);
    Show_Weapon();
}

// Shows a weapon without aiming: the hand rig takes hold, while the aim rig keeps the weight it
// had.
void AI_Shooter::Hold_Weapon() {
    if (Hand_Fix_Rig) Hand_Fix_Rig->weight = 1;
    Show_Weapon();
}

void AI_Shooter::Show_Weapon() {
    const int guns = int(Weapons_Array.size());
    // Gives null for an index outside the list as well as for an empty slot, so the callers need
    // one check.
    auto gun = [&](int i) -> GameObject* { return i >= 0 && i < guns ? Weapons_Array[size_t(i)].get() : nullptr; };
    // Hidden before the draw, since ID_Weapon is overwritten next and the old gun could no longer
    // be found.
    if (GameObject* g = gun(ID_Weapon)) g->SetActive(false);
    if (!testMode && guns > 0) ID_Weapon = Random::Range(0, guns);
    if (AIManager* ai = AIManager::Instance.get(); ai && animator) animator->SetFloat(ai->_animID_ID_Weapon, float(ID_Weapon));
    GameObject* g = gun(ID_Weapon);
    if (!g) return;
    g->SetActive(true);
    GunLayer(1);
    // The gun's first child marks the muzzle; Shoot and CheckPlayer start from it.
    if (g->transform()->childCount() > 0) trail_Origin = g->transform()->GetChild(0);
    // ID_Weapon cannot be negative here because gun() returned an object, so only the length of
    // the separate grip list needs checking.
    if (L_Hand_Grip && ID_Weapon < int(Weapon_L_Grip.size()))
        if (Transform* grip = Weapon_L_Grip[size_t(ID_Weapon)].get()) {
            L_Hand_Grip->set_localPosition(grip->localPosition());
            L_Hand_Grip->set_localRotation(grip->localRotation());
        }
    if (muzzleFlash && trail_Origin) muzzleFlash->transform()->set_position(trail_Origin->position());
}

void AI_Shooter::GunLayer(float weight) {
    if (!animator) return;
    int layer = animator->GetLayerIndex(kGunLayer);
    // A negative index means the animator has no such layer, and the weight is then left alone.
    if (layer >= 0) animator->SetLayerWeight(layer, weight);
}

// Called by Update while startLerp is set. Being hurt drops both rigs at once, aiming raises both,
// and otherwise only the hand rig rises. The hurt branch leaves startLerp set, so the blend picks
// up again once the hurt flag clears.
void AI_Shooter::BlendRigs(float dt) {
    AIManager* ai = AIManager::Instance.get();
    if (!animator || !ai) return;
    // The share of the remaining gap closed this frame, capped at 1 so that a long frame cannot
    // push a weight past its goal.
    float k = std::clamp(dt * kRigBlendRate, 0.f, 1.f);
    if (animator->GetBool(ai->_animID_isHurting)) {
        SetRigs(0);
    } else if (animator->GetBool(ai->_animID_isAiming)) {
        if (Aim_Rig) Aim_Rig->weight += (1 - Aim_Rig->weight) * k;
        if (Hand_Fix_Rig) Hand_Fix_Rig->weight += (1 - Hand_Fix_Rig->weight) * k;
        // Each step closes only part of the gap, so the end is snapped to exactly 1. Shoot
        // compares the weights with 1 and would keep restarting the blend if they stayed just
        // below.
        if (weight_of(Aim_Rig) >= kRigSnap) {
            SetRigs(1);
            startLerp = false;
        }
    } else {
        if (Hand_Fix_Rig) Hand_Fix_Rig->weight += (1 - Hand_Fix_Rig->weight) * k;
        if (weight_of(Hand_Fix_Rig) >= kRigSnap) {
            Hand_Fix_Rig->weight = 1;
            startLerp = false;
        }
    }
}

void AI_Shooter::Update() {
    AIManager* ai = AIManager::Instance.get();
    if (!ai || !player_t || (aI_Health && aI_Health->NPC_Mode)) return;
    float dt = Time::deltaTime;
    // Comes before the hurt check below, because BlendRigs has a hurt branch of its own that must
    // still run in that state.
    if (startLerp) BlendRigs(dt);
    if (animator && animator->GetBool(ai->_animID_isHurting)) return;
    if (animator && agent) animator->SetFloat(ai->_animID_speed, agent->velocity().magnitude(), smoothness, dt);

    Transform* t = transform();
    float d = Vector3::Distance(t->position(), player_t->position());
    if (d > aggroRange) {
        EnemyModeOFF();
        return;
    }
    if (agent) agent->speed = d <= shootRange ? normalSpeed : runningSpeed;
    if (d <= shootRange) {
        hostile::turn_toward(t, player_t->position(), kTurnRate, dt);
        if (d <= attackRange) {
            // Lowering the aim flag for close combat also moves BlendRigs to the branch that
            // raises the hand rig alone.
            if (animator) animator->SetBool(ai->_animID_isAiming, false);
            // Blows and shots share timePassed, so time waited at one range counts toward the
            // attack at the other.
            if (timePassed >= kMeleePeriod) {
                if (agent) agent->set_isStopped(true);
                if (animator) animator->SetTrigger(ai->_animID_attack);
                timePassed = 0;
                startLerp = true;
            }
        } else {
            // Coming out of melee range, the aim flag is raised once and the blend restarted;
            // later frames find it set and skip this.
            if (animator && !animator->GetBool(ai->_animID_isAiming)) {
                animator->SetBool(ai->_animID_isAiming, true);
                startLerp = true;
            }
            if (timePassed >= kShotPeriod) {
                if (animator) animator->SetTrigger(ai->_animID_shoot);
                // The timer restarts at a random point, not at zero, so the gaps between shots
                // vary. Were the period 2 s, a draw of 0.5 would leave 1.5 s to the next shot.
                timePassed = Random::Range(0.f, kShotPeriod);
                // Kept for Shoot to use: with a shootRange of 10, a player at 4 units hears full
                // volume and one at 5 hears half.
                gunShot_Volume = d < shootRange * 0.5f ? 1.f : 0.5f;
            }
        }
        // Time counts only inside shootRange; a gunman still running up gains nothing toward the
        // next attack.
        timePassed += dt;
    }
    if (newDestinationCD <= 0) {
        newDestinationCD = kDestinationPeriod;
        if (agent) agent->SetDestination(player_t->position());
    }
    newDestinationCD -= dt;
}

void AI_Shooter::Shoot() {
    // The exact comparison works because SetRigs and the snap in BlendRigs store a plain 1. A rig
    // that is not fully up gets its blend restarted for the following frames.
    if (weight_of(Aim_Rig) != 1 || weight_of(Hand_Fix_Rig) != 1) startLerp = true;
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayGunShot_NPC(ID_Weapon, gunShot_Volume);
    if (muzzleFlash) muzzleFlash->Emit(1);
    AIManager* ai = AIManager::Instance.get();
    Transform* muzzle = trail_Origin ? trail_Origin.get() : transform();
    if (ai && ai->bullet) {
        // Pitch and yaw are drawn evenly to both sides, so an x of 2 gives -2 to 2 degrees, while
        // z is applied as it stands. Multiplying on the right turns the bullet in the muzzle's own
        // frame.
        Quaternion spread = Quaternion::Euler(Random::Range(-aim_inaccuracy.x, aim_inaccuracy.x),
                                              Random::Range(-aim_inaccuracy.y, aim_inaccuracy.y), aim_inaccuracy.z);
        Instantiate(ai->bullet, muzzle->position(), muzzle->rotation() * spread);
    }
    // About half the shots also look again at the line of sight, which spares a ray on the others.
    if (ai && ai->Probability(0.5f)) CheckPlayer();
}

// Adjusts how near the agent goes. A clear line to the player keeps the usual firing distance;
// anything else hit first, or nothing within twice shootRange, lowers the stopping distance to
// attackRange so the gunman closes in until a later check sees the player.
void AI_Shooter::CheckPlayer() {
    Transform* muzzle = trail_Origin ? trail_Origin.get() : transform();
    RaycastHit hit;
    bool sight = Physics::Raycast(muzzle->position(), muzzle->forward(), hit, shootRange * 2, Target_Layer) &&
                 hostile::tagged(hit.collider->gameObject(), "Player");
    if (agent) {
        agent->stoppingDistance = sight ? shootRange - kHoldBack : attackRange;
        if (player_t) agent->SetDestination(player_t->position());
    }
}

void AI_Shooter::EnemyModeOFF() {
    AIManager* ai = AIManager::Instance.get();
    if (agent) agent->obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    // The gun is hidden but ID_Weapon keeps its value, so the next Show_Weapon starts from the
    // right slot.
    if (ID_Weapon >= 0 && ID_Weapon < int(Weapons_Array.size()))
        if (GameObject* g = Weapons_Array[size_t(ID_Weapon)].get()) g->SetActive(false);
    SetRigs(0);
    GunLayer(0);
    if (animator && ai) animator->SetBool(ai->_animID_isAiming, false);
    // Setting NPC_Mode closes Update's gate before the pedestrian component is switched back on.
    if (aI_Health) aI_Health->NPC_Mode = true;
    if (auto* ped = gameObject()->GetComponent<AI_Pedestrian>()) ped->enabled = true;
    if (enemyIcon) enemyIcon->SetActive(false);
    enabled = false;
}

void AI_Shooter::reflect(Reflect& r) {
    r.field("testMode", testMode);
    r.field("ID_Weapon", ID_Weapon);
    r.field("Weapons_Array", Weapons_Array);
    r.field("attackRange", attackRange);
    r.field("shootRange", shootRange);
    r.field("aggroRange", aggroRange);
    r.field("Target_Layer", Target_Layer);
    r.field("aim_inaccuracy", aim_inaccuracy);
    r.field("gunShot_Volume", gunShot_Volume);
    r.field("Aim_Rig", Aim_Rig);
    r.field("Hand_Fix_Rig", Hand_Fix_Rig);
    r.property("aimWeight", [this] { return weight_of(Aim_Rig); });
    r.property("handWeight", [this] { return weight_of(Hand_Fix_Rig); });
    r.field("startLerp", startLerp);
    r.field("player_t", player_t);
    // Worked out on each read, with -1 for no player.
    r.property("distToPlayer", [this] {
        return player_t ? Vector3::Distance(player_t->position(), transform()->position()) : -1.f;
    });
    r.field("timePassed", timePassed);
    r.field("newDestinationCD", newDestinationCD);
    r.field("smoothness", smoothness);
    r.field("enemyIcon", enemyIcon);
    r.field("normalSpeed", normalSpeed);
    r.field("runningSpeed", runningSpeed);
    r.method("EnemyMode_ON", &AI_Shooter::EnemyMode_ON);
    r.method("EnemyModeOFF", &AI_Shooter::EnemyModeOFF);
    r.method("Hold_Weapon", &AI_Shooter::Hold_Weapon);
    r.method("Shoot", &AI_Shooter::Shoot);
    r.method("StartLerp", &AI_Shooter::StartLerp);
}
