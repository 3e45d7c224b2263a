#pragma once
// The melee fighter an NPC turns into: it chases the player within its aggro range and strikes with fists or a
// melee weapon when near, taking the shared strike token; beyond the range it hands back to pedestrian mode.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"

class AI_Health;

class AI_Mele : public engine::Component {
public:
    static constexpr float kTurnRate = 20;       // of the remaining turn, per second
    static constexpr float kFollowTime = 1;      // smoothing time of the position follow
    static constexpr float kTakeoverSmoothness = 0.3f;

    AI_Mele() { enabled = false; }

    bool testMode = false;
    int FightMode = -1;
    float attackCD = 3;
    float attackRange = 1;
    float stopping_Distance = 1.5f;
    float shootRange = 1;
    float aggroRange = 4;
    engine::Ref<AI_Health> aI_Health;
    engine::Ref<engine::GameObject> meleWeapon_Parent;
    int ID_Weapon = 0;
    int No_Of_Weapons = 3;
    engine::Ref<engine::Transform> RayCastPos;
    int Target_Layer = 0;
    engine::Ref<engine::Transform> player_t;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    float timePassed = 0;
    float newDestinationCD = 0.5f;
    float newDestinationCD_time = 1;
    float smoothness = 0.3f;
    engine::Vector3 velocity{};
    engine::Ref<engine::GameObject> enemyIcon;
    float normalSpeed = 1.5f;
    float runningSpeed = 5;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void EnemyMode_ON();
    void EnemyModeOFF();

    void reflect(engine::Reflect& r) override;

private:
    // The strike ray: a hit on the player starts a strike.
    void Check_Player();
};
