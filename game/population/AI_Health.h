#pragma once
// An NPC's health hub: melee, bullet, blast and vehicle hits, the hurt animation chosen by hit direction, the
// reaction by kind (flee, melee fighter, gunman), death as a ragdoll and the timed rebirth.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class AI_Pedestrian;
class P_HitBox;
class AI_Mele;
class AI_Shooter;

class AI_Health : public engine::Component {
public:
    enum class AI_State { Flee = 0, Mele = 1, Shooter = 2 };

    // Damage of the player's slap: it has a sound of its own.
    static constexpr float kSlapDamage = 51;
    static constexpr float kMeleePush = 250;
    static constexpr float kRunOverLift = 400;
    static constexpr float kTauntChance = 0.8f;
    static constexpr float kRewardChance = 0.5f;
    static constexpr float kSinkSpeed = 1;   // units a second while the body sinks

    engine::Event<> Trigger_After_Hurt;
    engine::Event<> Give_Reward;
    bool NPC_Mode = true;
    engine::Ref<engine::NavMeshAgent> agent;
    bool missionEnemy = false;
    bool isPolice = false;
    float walkType = 0;
    AI_State aI_State = AI_State::Flee;
    float MaxHealth = 100;
    float currentHealth = 100;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<engine::Animator> Anim;
    int hurt_id = 0;
    // The player's hitbox of the last melee hit.
    engine::Ref<P_HitBox> temp_P_HitBox;
    bool injured = false;
    bool isDead = false;
    float onGround_AfterDeath_Time = 5;
    float reBirth_Time = 2;
    bool isCurrentRider = false;
    std::vector<engine::Ref<engine::Rigidbody>> _Rigidbodies;
    std::vector<engine::Ref<engine::Collider>> _Colliders;
    engine::Ref<engine::Transform> boneRoot;
    engine::Ref<engine::Transform> pelvis;
    engine::Vector3 hitPoint = engine::Vector3::zero();
    bool canTaunt = true;

    engine::Ref<AI_Pedestrian> pedestrian;
    engine::Ref<AI_Mele> mele;
    engine::Ref<AI_Shooter> shooter;

    void Awake() override;
    void Start() override;
    void OnAnimatorMove() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // A melee hit whose hurt_id is already chosen.
    void TakeDamage(float amount);
    // A gun or blast hit; `hit` is the impulse the body takes if it dies.
    void Take_BulletDamage(float amount, engine::Vector3 hit);
    void VehicleHit();
    void Trigger_NPC();
    void Bullet_Trigger_NPC();
    void Die(float amount);
    void ComputeHitDirection(float dir);
    void EnableRagdoll(bool active);
    void ReadyToReSpawn();
    void Spawn_Reward();
    void OnExit_FightStateMachine();
    void OnExit_HurtStateMachine();

    // Where a melee hit comes from, by the signed angle from the NPC's forward to the hitbox's.
    enum class HitSide { Front, Back, Left, Right, None };
    static HitSide SideOf(float dir);
    // The hurt animation for that side; `hitboxHurt` is the attack's own choice, used from the front.
    static int HurtFor(HitSide side, bool passive, int hitboxHurt);

    void reflect(engine::Reflect& r) override;

private:
    engine::Sequence ReBirth();
    bool male() const { return walkType == 0; }
    // The reaction component of this NPC's kind: made hostile, or handed back at rebirth.
    void MakeHostile();
};
