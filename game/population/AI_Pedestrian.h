#pragma once
// An NPC's passive behaviour: wandering the sidewalks or a waypoint loop, idle actions, the leash to the player,
// fleeing, walking injured, the most-wanted reaction and the taxi rider's states.
#include <limits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"

class AI_Health;

class AI_Pedestrian : public engine::Component {
public:
    // A destination is picked again once the agent wants to move slower than this.
    static constexpr float kArrivedSpeed = 0.1f;
    // Beyond the leash by this much the NPC is recycled.
    static constexpr float kRecycleMargin = 10;

    bool isGuard = false;
    bool followWaypoint = false;
    std::vector<engine::Ref<engine::Transform>> wayPoints;
    int waypoint_Index = 0;
    bool isSearching_Player = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Vector3 minBoundsPoint{}, maxBoundsPoint{};
    float boundsSize = -std::numeric_limits<float>::infinity();
    bool isFleeing = false;
    engine::Ref<engine::Transform> player_T;
    float aggroRange = 10;
    float reSpawnDist = 70;
    int sideWalkAreaMask = 16;
    bool isPedestrian = true;
    bool actionMode = false;
    int actionID = 0;
    float injuredSpeed = 1;
    float normalSpeed = 1.5f;
    float runningSpeed = 5;
    float stoppingDistance = 0.2f;
    bool movingTowardsPlayer = false;
    engine::Ref<AI_Health> aI_Health;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void SetFleeMode();
    void Invoke_SetFleeMode(float t);
    void SearchFor_Player();
    void SetInjured_Walk();
    void Return_To_Patroling();
    void WaitForTaxi();
    void Standing_to_RidingTaxi();
    void RidingTaxi_to_Petrolling();
    void DisableIt();

    void reflect(engine::Reflect& r) override;

protected:
    virtual void MuckAbout();

private:
    // A random sidewalk point in the mesh's box; false when the sample found none (try again next frame).
    bool GetRandomTargetPoint(engine::Vector3& point);
    engine::Vector3 IterateWaypoint_Index();
    void CheckForReSpawn(float _dist);
    void RefreshBounds();
    void SetSpeed(float s);

    int boundsVersion_ = -1;   // of the navigation mesh the box was taken from
};
