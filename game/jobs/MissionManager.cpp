/*
 * Keeps the first manager to awake as the instance and, at its Start, creates the object for the
 * contract number held by the board.
 */
#include "game/jobs/MissionManager.h"

#include "game/jobs/Mission_System.h"
#include "game/population/AIManager.h"

using namespace engine;

void MissionManager::Awake() {
    if (!Instance) Instance = this;
}

void MissionManager::Start() {
    if (Instance == this) InstantiateMission_Object();
}

void MissionManager::InstantiateMission_Object() {
    const AIManager* ai = AIManager::Instance.get();
    const Mission_System* board = ai ? ai->missionSystem.get() : nullptr;
    // Valid numbers run from 0 to size minus 1: with 5 templates, -1 and 5 both create nothing.
    if (!board || board->activeMission_no < 0 || size_t(board->activeMission_no) >= MissionList.size()) return;
    Instantiate(MissionList[size_t(board->activeMission_no)]);
}

void MissionManager::reflect(Reflect& r) {
    r.property("contracts", [this] { return int(MissionList.size()); });
    r.method("InstantiateMission_Object", &MissionManager::InstantiateMission_Object);
}
