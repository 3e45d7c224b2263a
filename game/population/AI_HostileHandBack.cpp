// What both hostile components do when they give the NPC back to its pedestrian behaviour.
#include "engine/nav/NavMeshAgent.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Mele.h"
#include "game/population/AI_Pedestrian.h"
#include "game/population/AI_Shooter.h"

using namespace engine;

namespace {

void hand_back(Component& self) {
    GameObject* go = self.gameObject();
    if (auto* agent = go->GetComponent<NavMeshAgent>())
        agent->obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    if (auto* health = go->GetComponent<AI_Health>()) health->NPC_Mode = true;
    if (auto* ped = go->GetComponent<AI_Pedestrian>()) ped->enabled = true;
    self.enabled = false;
}

} // namespace

void AI_Mele::EnemyModeOFF() { hand_back(*this); }

void AI_Shooter::EnemyModeOFF() { hand_back(*this); }
