/*
 * Carries an NPC from hit to death and, for pedestrians, back to life. Melee hits arrive in
 * OnTriggerEnter, bullets in Take_BulletDamage and cars in VehicleHit; a deadly one ends in Die,
 * which switches the NPC's components off, turns on the ragdoll and starts ReBirth. That sequence
 * sinks the body, then destroys the NPC or resets it and queues it with AIManager. A survivor of a
 * melee hit reacts when its hurt animation ends, a survivor of a bullet at once. isDead keeps
 * later hits off a corpse, and hitPoint carries the push from the hit to the ragdoll.
 */
#include "game/population/AI_Health.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "game/combat/P_HitBox.h"
#include "game/frame/SoundManager.h"
#include "game/population/AIManager.h"
#include "game/police/AI_Mele.h"
#include "game/population/AI_Pedestrian.h"
#include "game/police/AI_Shooter.h"

using namespace engine;

namespace {

constexpr const char* kHitboxTag = "hitbox_P";

AIManager* manager() { return AIManager::Instance.get(); }

template <class T>
void switch_on(const Ref<T>& c, bool on) {
    // An NPC need not have every component, so empty handles are passed over.
    if (c) c->enabled = on;
}

} // namespace

void AI_Health::Awake() {
    GameObject* go = gameObject();
    // Only empty handles are looked up, so references assigned earlier are kept. Those still empty
    // afterwards are tested before use.
    if (!agent) agent = go->GetComponent<NavMeshAgent>();
    if (!Anim) Anim = go->GetComponent<Animator>();
    if (!capsule) capsule = go->GetComponent<CapsuleCollider>();
    if (!pedestrian) pedestrian = go->GetComponent<AI_Pedestrian>();
    if (!mele) mele = go->GetComponent<AI_Mele>();
    if (!shooter) shooter = go->GetComponent<AI_Shooter>();
}

void AI_Health::Start() {
    hurt_id = 0;
    currentHealth = MaxHealth;
}

// Horizontal movement comes from the animation, height from the navigation mesh.
void AI_Health::OnAnimatorMove() {
    // Die switches the agent off, which also stops this from moving a dead body's root.
    if (!Anim || !agent || !agent->isActiveAndEnabled()) return;
    Vector3 root = Anim->rootPosition();
    agent->set_nextPosition({root.x, agent->nextPosition().y, root.z});
    // The agent keeps to the mesh: a walk that would carry the body off a kerb's edge stops at it.
    transform()->set_position(agent->nextPosition());
}

void AI_Health::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go || !go->CompareTag(kHitboxTag)) return;
    P_HitBox* box = go->GetComponent<P_HitBox>();
    // hitOnce is the one hit the box has left. It is cleared below, so further contacts do nothing
    // until it is set again.
    if (!box || !box->hitOnce) return;
    Vector3 boxForward = other.transform()->forward();
    // Despite its name, hitPoint holds a push vector: Die applies it to the pelvis as an impulse.
    hitPoint = boxForward * kMeleePush;
    box->hitOnce = false;
    // The order matters: ComputeHitDirection reads the box's id_Hurt from this handle, and
    // TakeDamage then sends the resulting hurt_id to the animator.
    temp_P_HitBox = box;
    ComputeHitDirection(Vector3::SignedAngle(transform()->forward(), boxForward, Vector3::up()));
    TakeDamage(box->damage);
}

// dir is the angle from the NPC's forward to the hitbox's forward. Near 180 the two face each
// other, so the hit comes from the front; near 0 they face the same way, so it comes from behind.
// The limits 45 and 135 belong to Back and Front, and only a NaN falls through to None.
AI_Health::HitSide AI_Health::SideOf(float dir) {
    if (dir >= 135 || dir <= -135) return HitSide::Front;
    if (dir >= -45 && dir <= 45) return HitSide::Back;
    if (dir > 45 && dir < 135) return HitSide::Left;
    if (dir > -135 && dir < -45) return HitSide::Right;
    return HitSide::None;
}

// For a front hit with box id 2, a passive NPC gets 3 and a hostile one gets 2; id 4 is kept for
// both. The other sides ignore the box's id.
int AI_Health::HurtFor(HitSide side, bool passive, int hitboxHurt) {
    switch (side) {
    case HitSide::Front:
        if (!passive) return hitboxHurt;
        return hitboxHurt == 4 ? 4 : 3;
    case HitSide::Back: return 1;
    case HitSide::Left: return 2;
    case HitSide::Right: return 3;
    case HitSide::None: break;
    }
    return 0;
}

void AI_Health::ComputeHitDirection(float dir) {
    HitSide side = SideOf(dir);
    // The array is indexed by the enum value, so its order must match HitSide, and None must not
    // reach it.
    static constexpr const char* kLines[] = {"FRONT", "BACK", "LEFT", "RIGHT"};
    if (side != HitSide::None) Log::info(kLines[int(side)]);
    hurt_id = HurtFor(side, NPC_Mode, temp_P_HitBox ? temp_P_HitBox->id_Hurt : 0);
}

void AI_Health::TakeDamage(float amount) {
    // A corpse takes no more hits: a body killed by a car keeps its health and would otherwise be hurt again.
    if (isDead) return;
    currentHealth -= amount;
    if (currentHealth <= 0) {
        Die(amount);
        return;
    }
    Trigger_After_Hurt();
    // A hurt NPC may leave its usual areas to flee or fight. ReBirth narrows the mask again for
    // pedestrians.
    if (agent) agent->areaMask = NavMesh::AllAreas;
    if (AIManager* ai = manager(); ai && Anim) {
        // The hurt id goes in before the trigger, so the transition already finds the right value.
        Anim->SetFloat(ai->_animID_hurt_id, float(hurt_id));
        Anim->SetTrigger(ai->_animID_hurt);
    }
    // The agent stays stopped until OnExit_HurtStateMachine releases it.
    if (agent) agent->set_isStopped(true);
    if (SoundManager* s = SoundManager::Instance.get()) {
        // This is an exact float comparison: only a hit of precisely kSlapDamage gets the slap
        // sound.
        if (amount == kSlapDamage)
            s->PlayMele_Hit(0.6f, 1, male(), true);
        else
            s->PlayMele_Hit(1, 0.3f, male(), false);
    }
}

void AI_Health::Take_BulletDamage(float amount, Vector3 hit) {
    if (isDead) return;
    injured = true;
    hitPoint = hit;
    currentHealth -= amount;
    if (currentHealth <= 0) {
        // Die uses its argument only to choose the sound, so the bullet's damage is not passed on.
        Die(0);
        return;
    }
    Trigger_After_Hurt();
    if (agent) agent->areaMask = NavMesh::AllAreas;
    Bullet_Trigger_NPC();
}

// Clearing NPC_Mode also changes later front hits, which then use the hitbox's own hurt id.
void AI_Health::MakeHostile() {
    NPC_Mode = false;
    if (aI_State == AI_State::Shooter) switch_on(shooter, true);
    if (aI_State == AI_State::Mele) switch_on(mele, true);
}

void AI_Health::Bullet_Trigger_NPC() {
    switch (aI_State) {
    case AI_State::Shooter:
    case AI_State::Mele: MakeHostile(); break;
    case AI_State::Flee:
        if (pedestrian) pedestrian->SetInjured_Walk();
        break;
    }
    Trigger_After_Hurt();
}

// Health is not consulted: one call kills, and the body is pushed straight up.
void AI_Health::VehicleHit() {
    hitPoint = {0, kRunOverLift, 0};
    Die(0);
}

void AI_Health::Trigger_NPC() {
    if (agent) agent->areaMask = NavMesh::AllAreas;
    switch (aI_State) {
    case AI_State::Flee:
        if (pedestrian) pedestrian->Invoke_SetFleeMode(0);
        break;
    case AI_State::Mele:
    case AI_State::Shooter: MakeHostile(); break;
    }
}

void AI_Health::Die(float amount) {
    // VehicleHit has no check of its own, so this one keeps the reward, the wanted count and
    // ReBirth to one run per death.
    if (isDead) return;
    if (SoundManager* s = SoundManager::Instance.get()) {
        bool slap = amount == kSlapDamage;
        s->PlayMele_Hit(slap ? 0.6f : 1.f, 1, male(), slap);
    }
    // Set before the events below, so their listeners already see the NPC as dead.
    isDead = true;
    Trigger_After_Hurt();
    Give_Reward();
    if (!missionEnemy)
        if (AIManager* ai = manager()) ai->SetWanted();

    if (aI_State == AI_State::Shooter) switch_on(shooter, false);
    if (aI_State == AI_State::Mele) switch_on(mele, false);
    switch_on(pedestrian, false);
    switch_on(capsule, false);
    // The animator would go on posing the bones, so it is switched off before the ragdoll takes
    // them over.
    switch_on(Anim, false);
    switch_on(agent, false);

    // This must come before the impulse, since a kinematic body does not respond to forces.
    EnableRagdoll(true);
    if (pelvis)
        if (auto* body = pelvis->gameObject()->GetComponent<Rigidbody>()) body->AddForce(hitPoint, ForceMode::Impulse);
    // A cleared canTaunt means this NPC has had its taunt, so a line may still be playing.
    if (!canTaunt)
        if (SoundManager* s = SoundManager::Instance.get()) s->Check_And_Stop_DialogueSource();
    start_sequence(ReBirth());
}

// Inactive bones are kinematic with their colliders off. Both lists are rebuilt on each call and
// stay empty without a boneRoot.
void AI_Health::EnableRagdoll(bool active) {
    _Rigidbodies.clear();
    _Colliders.clear();
    if (!boneRoot) return;
    for (Rigidbody* b : boneRoot->gameObject()->GetComponentsInChildren<Rigidbody>()) {
        b->isKinematic = !active;
        _Rigidbodies.emplace_back(b);
    }
    for (Collider* c : boneRoot->gameObject()->GetComponentsInChildren<Collider>()) {
        c->enabled = active;
        _Colliders.emplace_back(c);
    }
}

namespace {

// The taxi job's system, by its operation's name: the ride of a rider who died is called off.
void cancel_taxi_ride() {
    for (const auto& obj : World::get().objects()) {
        if (!obj || obj->destroying()) continue;
        for (const auto& c : obj->components())
            if (!c->destroying() && c->type_name() == "Taxi_System") {
                // Returning right after the call tells at most one system and avoids walking lists
                // the call may have changed.
                call_method(*obj, "Cancel_Ride");
                return;
            }
    }
}

} // namespace

Sequence AI_Health::ReBirth() {
    co_await Wait::seconds(onGround_AfterDeath_Time);
    // With the bodies kinematic and the colliders off, the corpse can pass through the ground as
    // it sinks.
    EnableRagdoll(false);
    float remaining = reBirth_Time;
    while (remaining > 0) {
        float dt = Time::deltaTime;
        remaining -= dt;
        // Scaled by frame time, the total drop is about reBirth_Time times kSinkSpeed at any frame
        // rate.
        if (boneRoot) boneRoot->set_position(boneRoot->position() + Vector3::down() * (dt * kSinkSpeed));
        co_await Wait::frame();
    }
    // Only pedestrians are reused; any other NPC is destroyed here and never reaches the queue.
    if (!pedestrian || !pedestrian->isPedestrian) {
        if (isCurrentRider) cancel_taxi_ride();
        Destroy(gameObject());
        co_return;
    }
    // Deactivating ends this sequence at its next wait; the steps below still run in this call.
    gameObject()->SetActive(false);
    injured = false;
    isDead = false;
    // ReSpawnNPC only moves and activates the NPC, so health, flags and components must all be
    // restored here.
    currentHealth = MaxHealth;
    switch_on(Anim, true);
    switch_on(capsule, true);
    switch_on(agent, true);
    canTaunt = true;
    // Police keep their hostile mode and area mask and get their fighting component back.
    if (isPolice) {
        if (aI_State == AI_State::Shooter) switch_on(shooter, true);
        if (aI_State == AI_State::Mele) switch_on(mele, true);
        // Queued at once: the population expects one entry per deactivated NPC.
        ReadyToReSpawn();
        co_return;
    }
    if (!NPC_Mode) {
        if (aI_State == AI_State::Shooter && shooter) shooter->EnemyModeOFF();
        if (aI_State == AI_State::Mele && mele) mele->EnemyModeOFF();
    }
    switch_on(pedestrian, true);
    if (AIManager* ai = manager(); ai && agent) agent->areaMask = ai->road_Sidewalk_AreaMask;
    ReadyToReSpawn();
}

void AI_Health::ReadyToReSpawn() {
    if (AIManager* ai = manager()) ai->ReadyToRespawn(transform());
}

void AI_Health::Spawn_Reward() {
    if (Random::value() <= kRewardChance)
        if (AIManager* ai = manager()) ai->SpawnReward(transform());
}

// The agent's destination becomes its own position, so it does not resume the path it had before
// the attack.
void AI_Health::OnExit_FightStateMachine() {
    if (!agent) return;
    agent->set_isStopped(false);
    agent->SetDestination(transform()->position());
}

void AI_Health::OnExit_HurtStateMachine() {
    if (agent) {
        agent->set_isStopped(false);
        agent->SetDestination(transform()->position());
    }
    // The reaction comes after the destination is reset, so a new destination it sets is not
    // overwritten.
    Trigger_NPC();
    if (canTaunt) {
        if (SoundManager* s = SoundManager::Instance.get()) s->PlayTaunt_Dialogue(walkType, kTauntChance, male(), isPolice);
        // Cleared whether or not a line was played, which allows one try per life until ReBirth
        // sets it again.
        canTaunt = false;
    }
}

void AI_Health::reflect(Reflect& r) {
    r.field("NPC_Mode", NPC_Mode);
    r.field("agent", agent);
    r.field("missionEnemy", missionEnemy);
    r.field("isPolice", isPolice);
    r.field("walkType", walkType);
    r.field("aI_State", aI_State);
    r.field("MaxHealth", MaxHealth);
    r.field("currentHealth", currentHealth);
    r.field("capsule", capsule);
    r.field("Anim", Anim);
    r.field("hurt_id", hurt_id);
    r.field("temp_P_HitBox", temp_P_HitBox);
    r.field("injured", injured);
    r.field("isDead", isDead);
    r.field("onGround_AfterDeath_Time", onGround_AfterDeath_Time);
    r.field("reBirth_Time", reBirth_Time);
    r.field("isCurrentRider", isCurrentRider);
    r.field("_Rigidbodies", _Rigidbodies);
    r.field("_Colliders", _Colliders);
    r.field("boneRoot", boneRoot);
    r.field("pelvis", pelvis);
    r.field("hitPoint", hitPoint);
    r.field("canTaunt", canTaunt);
    r.method("TakeDamage", &AI_Health::TakeDamage);
    r.method("Take_BulletDamage", &AI_Health::Take_BulletDamage);
    r.method("VehicleHit", &AI_Health::VehicleHit);
    r.method("Trigger_NPC", &AI_Health::Trigger_NPC);
    r.method("Bullet_Trigger_NPC", &AI_Health::Bullet_Trigger_NPC);
    r.method("Die", &AI_Health::Die);
    r.method("ComputeHitDirection", &AI_Health::ComputeHitDirection);
    r.method("EnableRagdoll", &AI_Health::EnableRagdoll);
    r.method("ReadyToReSpawn", &AI_Health::ReadyToReSpawn);
    r.method("Spawn_Reward", &AI_Health::Spawn_Reward);
    r.method("OnExit_FightStateMachine", &AI_Health::OnExit_FightStateMachine);
    r.method("OnExit_HurtStateMachine", &AI_Health::OnExit_HurtStateMachine);
}
