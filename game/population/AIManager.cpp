/*
 * Keeps a capped number of pedestrians around the player and hands out shared rewards, effects and
 * animator hashes through one Instance. Update runs the attack tokens, then the fill step, which
 * creates NPCs up to the cap, then the replace step, which puts queued NPCs back on the map, and
 * last the zone and police work. An NPC counts either in currentNPC or in temp_NPC_List:
 * ReadyToRespawn moves it from the count to the queue, and ReSpawnNPC moves it back. Both creation
 * paths share one timer and one search for a free point.
 */
#include "game/population/AIManager.h"

#include <algorithm>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"

using namespace engine;

void AIManager::Awake() {
    // A second manager removes its own game object and returns before it can replace Instance.
    // Instance is a handle that reads as none once its object is destroyed, so a later manager can
    // then take the place.
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;

    sideWalkAreaMask = NavMesh::GetAreaMask("SideWalk");
    road_AreaMask = NavMesh::GetAreaMask("Road");
    // The |= adds both areas to whatever bits the field already holds. AI_Health gives this mask
    // back to a pedestrian after its rebirth.
    road_Sidewalk_AreaMask |= sideWalkAreaMask | road_AreaMask;

    _animID_speed = AnimatorStringToHash("speed");
    _animID_isHurting = AnimatorStringToHash("isHurting");
    _animID_ID_Weapon = AnimatorStringToHash("id_weapon");
    _animID_isAiming = AnimatorStringToHash("isAiming");
    _animID_NPC_mode = AnimatorStringToHash("npc_mode");
    _animID_attack = AnimatorStringToHash("attack");
    _animID_shoot = AnimatorStringToHash("shoot");
    _animID_isGuard = AnimatorStringToHash("isGuard");
    _animID_injured = AnimatorStringToHash("injured");
    _animID_action_id = AnimatorStringToHash("action_id");
    _animID_walk_type = AnimatorStringToHash("walk_type");
    _animID_fight_id = AnimatorStringToHash("fight_id");
    _animID_fight_mode = AnimatorStringToHash("fight_mode");
    _animID_npc_mode = AnimatorStringToHash("npc_mode");
    _animID_attackR = AnimatorStringToHash("attackR");
    _animID_hurt_id = AnimatorStringToHash("hurt_id");
    _animID_hurt = AnimatorStringToHash("hurt");
}

void AIManager::Start() { FillRewardPool(); }

// Even slots take the first template, odd ones a draw from the others. With one template it fills every slot;
// without templates or slots there is nothing to drop.
void AIManager::FillRewardPool() {
    if (Rewards.empty() || rewardPoolSize <= 0) {
        Log::warning("AIManager: no reward templates or pool slots, so no pickups");
        return;
    }
    const int last = int(Rewards.size());
    for (int i = 0; i < rewardPoolSize; ++i) {
        // With 4 templates and 10 slots, slots 0, 2, 4, 6 and 8 take template 0 and the other five
        // draw from 1 to 3. The test for a single template keeps the draw from running over an
        // empty range.
        int pick = (i % 2 == 0 || last == 1) ? 0 : Random::Range(1, last);
        GameObject* go = Instantiate(Rewards[size_t(pick)]);
        // Pooled pickups stay hidden until SpawnReward moves one into place.
        go->SetActive(false);
        RewardPool.emplace_back(go);
    }
}

void AIManager::SpawnReward(Transform* pos) {
    if (!pos) return;
    // A pickup destroyed with its scene leaves the ring.
    while (!RewardPool.empty() && !RewardPool.front()) RewardPool.pop_front();
    if (RewardPool.empty()) return;
    // The front is taken and later pushed to the back, so the pool never grows here. With 10 live
    // slots the 11th drop moves the first pickup, even if it is still lying on the ground.
    Ref<GameObject> reward = RewardPool.front();
    RewardPool.pop_front();
    reward->transform()->set_position(pos->position() + Vector3{0, 0.5f, 0});
    reward->SetActive(true);
    RewardPool.push_back(reward);
}

void AIManager::Update() {
    // intro_On starts out true, so no token, spawn, zone or police step runs until it is cleared.
    if (intro_On) return;
    float dt = Time::deltaTime;
    TokenStep(dt);
    FillStep(dt);
    ReplaceStep(dt);
    Player_Pos_WithCity();
    if (isWanted) PoliceStep(dt);
}

// Both tokens return on one timer: while both are taken it runs twice as fast, and returning one restarts the
// count for the other.
void AIManager::TokenStep(float dt) {
    // With both tokens taken at the same moment and the timer at 0, ai_once comes back after about
    // 1.5 s, since the timer gains two steps a frame. The timer then restarts, and canAttack needs
    // about 4 s more, 5.5 s in all.
    if (!ai_once) {
        ai_onceTimer += dt;
        if (ai_onceTimer > 3) {
            ai_onceTimer = 0;
            ai_once = true;
        }
    }
    if (!canAttack) {
        ai_onceTimer += dt;
        if (ai_onceTimer > 4) {
            ai_onceTimer = 0;
            canAttack = true;
        }
    }
}

void AIManager::FillStep(float dt) {
    // The fill phase lasts while once is set. Besides the cap, the player going out of range ends
    // it, which can leave fewer than maxNPC pedestrians in the world, since the replace step
    // creates no new ones.
    if (!once) return;
    // Pedestrians the leash queued at once (placed beyond it) still exist: counting them keeps the fill from
    // creating more and more objects while the count stays below the cap.
    if (currentNPC + int(temp_NPC_List.size()) >= maxNPC || playerOutOf_reSpawnRange) {
        once = false;   // for good: from now on losses are made up from the queue only
        return;
    }
    if (NPC_Prefabs.empty()) {
        Log::warning("AIManager: no NPC templates, so no pedestrians");
        once = false;
        return;
    }
    timer += dt;
    // The timer is cleared even if CreateNPC found no point, so a failed try costs a full
    // interval. At the default 0.2 s, filling 15 places takes at least about 3 s.
    if (timer >= reSpawnTimer) {
        CreateNPC(NPC_Prefabs[size_t(Random::Range(0, int(NPC_Prefabs.size())))]);
        timer = 0;
    }
}

void AIManager::ReplaceStep(float dt) {
    // NPCs destroyed while queued (a taxi rider, an NPC of an unloaded scene) would block the queue for good.
    temp_NPC_List.erase(std::remove_if(temp_NPC_List.begin(), temp_NPC_List.end(),
                                       [](const Ref<Transform>& t) { return !t; }),
                        temp_NPC_List.end());
    // The timer does not advance here while there is nothing to replace. During the fill phase a
    // waiting queue makes both steps add to the same timer, so it reaches the threshold in about
    // half the time.
    if (currentNPC >= maxNPC || playerOutOf_reSpawnRange || temp_NPC_List.empty()) return;
    timer += dt;
    if (timer >= reSpawnTimer) {
        // An NPC for which no point is found stays at the front and is tried again after the next
        // interval.
        ReSpawnNPC(temp_NPC_List.front().get());
        timer = 0;
    }
}

// Makes one random try per call and writes point only on success, so callers must test the result.
// A failed try is normal and is left to the next interval.
bool AIManager::FindSpawnPoint(Vector3& point) {
    if (!player) return false;
    Vector3 candidate = player->position() + Random::insideUnitSphere() * spawnRadius;
    NavMeshHit hit;
    // The draw lies within spawnRadius of the player and the sidewalk may lie up to spawnRadius
    // from the draw. With the default 200, the point can therefore be as far as 400 from the
    // player.
    if (!NavMesh::SamplePosition(candidate, hit, spawnRadius, sideWalkAreaMask)) return false;
    // A collider of the checked layers within checkRadius makes the point count as occupied;
    // triggers are ignored.
    if (Physics::CheckSphere(hit.position, checkRadius, Check_ResSpawn_Layer, QueryTriggerInteraction::Ignore))
        return false;
    point = hit.position;
    return true;
}

// Unlike ReSpawnNPC, this sets no minimum distance, so a new NPC can appear close to the player.
void AIManager::CreateNPC(const Template& NPC) {
    if (!generateNPC) return;
    Vector3 point;
    if (!FindSpawnPoint(point)) return;
    // Only a successful search reaches the count, so failed tries do not use up the cap.
    ++currentNPC;
    Instantiate(NPC, point, Quaternion::identity());
}

void AIManager::ReSpawnNPC(Transform* NPC) {
    if (!generateNPC) return;
    Log::info("respawning");
    Vector3 point;
    if (!FindSpawnPoint(point)) return;
    // FindSpawnPoint returned true, so player is set. With the default spawnRadius of 200, points
    // at 50 or nearer are turned down, and the NPC stays queued.
    if (Vector3::Distance(player->position(), point) <= spawnRadius * 0.25f) return;
    if (!NPC) return;
    ++currentNPC;
    Ref<Transform> entry(NPC);
    // The NPC must be in the queue, because erasing at end() is undefined. ReplaceStep meets this
    // by passing the front entry.
    temp_NPC_List.erase(std::find(temp_NPC_List.begin(), temp_NPC_List.end(), entry));
    // The move comes before the activation, so the NPC does not become active at the place where
    // it was queued.
    NPC->set_position(point);
    NPC->gameObject()->SetActive(true);
}

void AIManager::ReadyToRespawn(Transform* temp_NPC) {
    if (!temp_NPC) return;
    Ref<Transform> entry(temp_NPC);
    // Without this test a second call would lower currentNPC twice for one NPC and leave two
    // entries for it in the queue.
    if (std::find(temp_NPC_List.begin(), temp_NPC_List.end(), entry) != temp_NPC_List.end()) return;
    temp_NPC_List.push_back(entry);
    --currentNPC;
}

// A probability of 0.3 is true for about 30 percent of the calls, and 1 or more is always true.
// Since the comparison includes equality, 0 can still succeed on a draw of exactly 0.
bool AIManager::Probability(float probability) { return probability >= Random::value(); }

namespace {

// Moves a shared effect there, facing `facing`, and sends out one particle.
void emit_one(const Ref<ParticleSystem>& effect, Vector3 at, Vector3 facing) {
    // An effect that was not assigned is skipped, so the callers need not check for it.
    if (!effect) return;
    Transform* t = effect->transform();
    t->set_position(at);
    // The rotation turns the effect's forward axis onto the wanted direction. It has to be set
    // before Emit for the new particle to leave that way.
    t->set_rotation(Quaternion::FromToRotation(Vector3::forward(), facing));
    effect->Emit(1);
}

} // namespace

void AIManager::Play_ai_BloodEffect(Transform* tf) {
    // The particle is sent against the forward direction of tf, back toward where tf comes from.
    if (tf) emit_one(ai_bloodEffect, tf->position(), -tf->forward());
}

void AIManager::Play_ai_HitEffect(Transform* tf) {
    if (tf) emit_one(ai_Vehicle_hitEffect, tf->position(), -tf->forward());
}

void AIManager::Play_Ground_BloodEffect(Transform* tf) {
    if (tf) emit_one(ground_bloodEffect, tf->position(), -tf->forward());
}

// With only a position there is no direction to reverse, so the effect points straight up.
void AIManager::PlayVehicleHit_Particle(Vector3 pos) { emit_one(vehicle_hitEffect, pos, Vector3::up()); }

void AIManager::PlayBloodHit_Particle(Vector3 pos) { emit_one(bloodEffect, pos, Vector3::up()); }

// The keys are plain strings, separate from the members: renaming a member does not change its
// key, and code that looks a value up by name depends on the key.
void AIManager::reflect(Reflect& r) {
    r.field("generateNPC", generateNPC);
    r.field("player", player);
    r.field("playerIsDriving", playerIsDriving);
    r.field("playerIsSwimming", playerIsSwimming);
    r.field("ai_once", ai_once);
    r.field("ai_onceTimer", ai_onceTimer);
    r.field("maxNPC", maxNPC);
    r.field("spawnRadius", spawnRadius);
    r.field("currentNPC", currentNPC);
    r.field("canAttack", canAttack);
    r.field("checkRadius", checkRadius);
    r.field("Check_ResSpawn_Layer", Check_ResSpawn_Layer);
    r.field("sideWalkAreaMask", sideWalkAreaMask);
    r.field("road_AreaMask", road_AreaMask);
    r.field("road_Sidewalk_AreaMask", road_Sidewalk_AreaMask);
    r.field("playerOutOf_reSpawnRange", playerOutOf_reSpawnRange);
    r.field("temp_NPC_List", temp_NPC_List);
    r.property("queued", [this] { return int(temp_NPC_List.size()); });
    // Computed at each read, with no field behind it. With 12 NPCs placed and 3 queued it gives
    // 15, the same sum FillStep compares with maxNPC.
    r.property("population", [this] { return currentNPC + int(temp_NPC_List.size()); });
    r.field("reSpawnTimer", reSpawnTimer);
    r.field("timer", timer);
    r.field("aimSources", aimSources);
    r.field("bigCityBound", bigCityBound);
    r.field("bigCityBound_dist", bigCityBound_dist);
    r.field("P_In_BigCity", P_In_BigCity);
    r.field("P_In_Ocean", P_In_Ocean);
    r.field("smallCityBound", smallCityBound);
    r.field("smallCityBound_dist", smallCityBound_dist);
    r.field("once", once);
    r.field("rewardPoolSize", rewardPoolSize);
    r.field("isWanted", isWanted);
    r.field("testingWanted", testingWanted);
    r.field("isMostWanted", isMostWanted);
    r.field("bodyCount", bodyCount);
    r.field("star", star);
    r.field("wantedTimer", wantedTimer);
    r.field("checkNearbyPolice_Radius", checkNearbyPolice_Radius);
    r.field("policeLayer", policeLayer);
    r.field("maxPolice", maxPolice);
    r.field("currentPolice", currentPolice);
    r.field("currentPoliceNavArea", currentPoliceNavArea);
    r.field("p_timer", p_timer);
    r.field("spawnPoliceRadius", spawnPoliceRadius);
    r.field("intro_On", intro_On);
    r.field("vehicle_hitEffect", vehicle_hitEffect);
    r.field("bloodEffect", bloodEffect);
    r.field("ai_bloodEffect", ai_bloodEffect);
    r.field("ground_bloodEffect", ground_bloodEffect);
    r.field("ai_Vehicle_hitEffect", ai_Vehicle_hitEffect);
    r.field("currentServiceVehicle", currentServiceVehicle);
    r.field("timeToUnload_Service", timeToUnload_Service);
    r.field("active_Service_vehicleType", active_Service_vehicleType);
    r.field("isVehicle_Tutorial", isVehicle_Tutorial);
    r.field("hitGround", hitGround);
    // The hashes are 0 until Awake has filled them in.
    r.field("_animID_speed", _animID_speed);
    r.field("_animID_isHurting", _animID_isHurting);
    r.field("_animID_ID_Weapon", _animID_ID_Weapon);
    r.field("_animID_isAiming", _animID_isAiming);
    r.field("_animID_NPC_mode", _animID_NPC_mode);
    r.field("_animID_attack", _animID_attack);
    r.field("_animID_shoot", _animID_shoot);
    r.field("_animID_isGuard", _animID_isGuard);
    r.field("_animID_injured", _animID_injured);
    r.field("_animID_action_id", _animID_action_id);
    r.field("_animID_walk_type", _animID_walk_type);
    r.field("_animID_fight_id", _animID_fight_id);
    r.field("_animID_fight_mode", _animID_fight_mode);
    r.field("_animID_npc_mode", _animID_npc_mode);
    r.field("_animID_attackR", _animID_attackR);
    r.field("_animID_hurt_id", _animID_hurt_id);
    r.field("_animID_hurt", _animID_hurt);
    // This counts the ring's entries, including pickups already destroyed that SpawnReward has not
    // yet dropped from the front.
    r.property("rewardsPooled", [this] { return int(RewardPool.size()); });
    r.method("Probability", &AIManager::Probability);
    r.method("SetWanted", &AIManager::SetWanted);
    r.method("Reset_Wanted", &AIManager::Reset_Wanted);
    r.method("CheckNearBy_Police", &AIManager::CheckNearBy_Police);
    r.method("Instantiate_Helicopter", &AIManager::Instantiate_Helicopter);
    r.method("Invoke_New_Helicopter", &AIManager::Invoke_New_Helicopter);
    r.method("ReSpawnPoliceCar", &AIManager::ReSpawnPoliceCar);
    r.property("currentPoliceType", [this] { return currentPoliceType.name; });
    r.method("Scene_Loaded", &AIManager::Scene_Loaded);
    r.method("Accept_Service", &AIManager::Accept_Service);
    r.method("Start_Service", &AIManager::Start_Service);
    r.method("End_Service", &AIManager::End_Service);
    r.method("Cancel_Service", &AIManager::Cancel_Service);
    r.method("Reset_Service", &AIManager::Reset_Service);
    r.method("Disable_All_ServiceButtons", &AIManager::Disable_All_ServiceButtons);
    r.method("TriggerMission_Complete", &AIManager::TriggerMission_Complete);
}
