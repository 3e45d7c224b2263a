#pragma once
// The gunman an NPC turns into: within its aggro range it keeps its distance and aims at the player, fires a
// bullet on its shot animation, closes in when the shot found no sight, strikes when the player is very near,
// and hands back to pedestrian mode beyond the range.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "game/population/AIManager.h"

class AI_Health;

class AI_Shooter : public engine::Component {
public:
    static constexpr float kTurnRate = 20;
    static constexpr float kRigBlendRate = 5;
    static constexpr float kRigSnap = 0.9f;      // a blending rig this close to 1 becomes exactly 1
    static constexpr float kShotPeriod = 2;
    static constexpr float kMeleePeriod = 1.5f;
    static constexpr float kHoldBack = 2;        // the gunman stops this much inside its shooting range
    static constexpr float kDestinationPeriod = 1;
    static constexpr float kTakeoverSmoothness = 0.1f;
    // The animator layer of the gun in the hands, weighed in while the gun is out.
    static constexpr const char* kGunLayer = "Gun";

    AI_Shooter() { enabled = false; }

    bool testMode = false;
    int ID_Weapon = 0;
    std::vector<engine::Ref<engine::GameObject>> Weapons_Array;
    engine::Ref<engine::Transform> L_Hand_Grip;
    std::vector<engine::Ref<engine::Transform>> Weapon_L_Grip;
    float attackRange = 1;
    float shootRange = 1;
    float aggroRange = 4;
    engine::Ref<AI_Health> aI_Health;
    int Target_Layer = 0;
    engine::Vector3 aim_inaccuracy{};
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    float gunShot_Volume = 0.5f;
    engine::Ref<engine::Transform> trail_Origin;
    // The aim rig turns the chest and the gun arm toward the manager's aim sources (its first two constraints);
    // the hand rig puts the left hand on the gun's grip.
    engine::Ref<engine::Rig> Aim_Rig, Hand_Fix_Rig;
    bool startLerp = false;
    engine::Ref<engine::Transform> player_t;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    float timePassed = 0;
    float newDestinationCD = 0.5f;
    float smoothness = 0.1f;
    engine::Ref<engine::GameObject> enemyIcon;
    float normalSpeed = 1.5f;
    float runningSpeed = 5;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void EnemyMode_ON();
    void EnemyModeOFF();
    // The guard's passive pose: the gun shown and the left hand on it, no aim.
    void Hold_Weapon();
    // Animation events of the shot.
    void Shoot();
    void StartLerp() { startLerp = true; }

    void reflect(engine::Reflect& r) override;

private:
    void Equip_Weapon();
    void Show_Weapon();
    // After a shot: keep shooting from range with sight of the player, else close in.
    void CheckPlayer();
    void BlendRigs(float dt);
    void GunLayer(float weight);
    void SetRigs(float weight);
    static float weight_of(const engine::Ref<engine::Rig>& rig) { return rig ? rig->weight : 0; }
};
