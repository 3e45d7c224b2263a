/*
 * Judges how a contract's targets were dealt with and reports the result to the mission system.
 * Each kill variant runs its check first: a failed check reports a reason and the kill is not
 * counted, a passed one goes on to Target_Down, which completes the contract at the required
 * count. Car theft reaches the same count through a fade. Start has to link the mission system
 * first, since results, waypoint changes and description texts all go through it and are dropped
 * without it.
 */
#include "game/jobs/Mission_Objective.h"

#include "game/frame/Player_Stats.h"
#include "game/frame/SceneLoader.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/jobs/Mission_System.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace {

// With no stats the player has chosen no weapon yet.
constexpr int kNoChoice = 999;

int weapon() { return Player_Stats::Instance ? Player_Stats::Instance->weapon_Id : kNoChoice; }

bool driving() { return AIManager::Instance && AIManager::Instance->playerIsDriving; }

// The dead are skipped, so an alert does not trigger an NPC that has already been killed.
void alert(AI_Health* h) {
    if (h && !h->isDead) h->Trigger_NPC();
}

} // namespace

void Mission_Objective::Start() {
    // The registry's system replaces any reference set beforehand; without a registry that
    // reference is kept.
    if (AIManager* ai = AIManager::Instance.get()) missionSystem = ai->missionSystem;
    if (missionSystem) missionSystem->SetUp_CurrentMission(transform());
}

void Mission_Objective::Target_Down() {
    ++targetKilled;
    // Compared for equality, so completion fires once: with 3 targets the third kill completes the
    // contract and a fourth only raises the count. on_MissionComplete runs before the board is
    // told.
    if (targetKilled != no_Of_Targets) return;
    on_MissionComplete();
    if (missionSystem) missionSystem->Mission_Completed();
}

// The weapon is tested before the distance, so a kill that breaks both rules reports only the
// weapon.
bool Mission_Objective::Sniper_Check() {
    if (weapon() != kSniperRifle) {
        Mission_Failed("Use a Sniper");
        return false;
    }
    // The distance is the one the waypoint indicator holds, not one measured here. With no
    // indicator it is 0, so a min_KillDist above the slack fails.
    const float dist = missionSystem && missionSystem->waypoint_Indicator ? missionSystem->waypoint_Indicator->dist : 0;
    // A distance of exactly min_KillDist minus kSniperSlack still passes.
    if (min_KillDist > dist + kSniperSlack) {
        Mission_Failed("Maintain Required Distance from Target");
        return false;
    }
    return true;
}

void Mission_Objective::Sniper_Target_Down() {
    if (Sniper_Check()) Target_Down();
}

// The check is separate from the count, so it can also be called alone; it still fails the mission
// when the player is on foot.
bool Mission_Objective::Vehicle_Hit_Check() {
    if (!driving()) {
        Mission_Failed("Kill Target with a Vehicle");
        return false;
    }
    return true;
}

void Mission_Objective::Vehicle_Hit_TargetDown() {
    if (Vehicle_Hit_Check()) Target_Down();
}

bool Mission_Objective::Mele_Hit_Check() {
    // Ids up to and including kLastGun count as guns. Running a target over fails here too, with
    // the same reason.
    if (weapon() <= kLastGun || driving()) {
        Mission_Failed("Kill WithOut Using Guns");
        return false;
    }
    return true;
}

void Mission_Objective::Mele_TargetDown() {
    if (Mele_Hit_Check()) Target_Down();
}

// May be called repeatedly for the same car. Damage is judged before the seat, so a car below
// kTheftMinHealth fails the mission even with the player still inside; otherwise nothing happens
// until the player has got out.
void Mission_Objective::Check_Theft_Car(AIVehicle* aIVehicle) {
    if (!aIVehicle || handingOver_) return;
    if (aIVehicle->currentHealth < kTheftMinHealth) {
        Mission_Failed("Vehicle is Damaged");
        return;
    }
    const AIManager* ai = AIManager::Instance.get();
    // Still seated: the player's object hangs under the vehicle.
    if (!ai || !ai->player || ai->player->parent()) return;
    // Holds off further calls until the fade has ended. Without it a repeated call would start a
    // second fade and count the same car twice.
    handingOver_ = true;
    // The misc event runs at full black, where the curtain hides its changes, and the target is
    // counted only when the fade is over.
    auto atBlack = [this] { Call_Misc_Event(); };
    auto atEnd = [this] {
        handingOver_ = false;
        Target_Down();
    };
    if (SceneLoader* loader = SceneLoader::Instance.get())
        start_sequence(loader->Fade_In_Out_Canvas(kTheftFade, atBlack, atEnd));
    else {
        // With no loader both steps run immediately, in the same order as in the fade.
        atBlack();
        atEnd();
    }
}

// Reaches the AI_Health components found under this object, whereas Alert_Specific_Enemies uses
// the assigned list. Both also switch the waypoint indicator off.
void Mission_Objective::Alert_Others() {
    for (AI_Health* h : GetComponentsInChildren<AI_Health>()) alert(h);
    EnableWayPoint_Indicator(false);
}

void Mission_Objective::Alert_Specific_Enemies() {
    for (const Ref<AI_Health>& h : AI_Health_List) alert(h.get());
    EnableWayPoint_Indicator(false);
}

void Mission_Objective::EnableWayPoint_Indicator(bool enable) {
    if (missionSystem && missionSystem->waypoint_Indicator) missionSystem->waypoint_Indicator->Enable_WayPoint_Indicator(enable);
}

void Mission_Objective::ChangeWayPointTarget(Transform* tf) {
    if (missionSystem && missionSystem->waypoint_Indicator) missionSystem->waypoint_Indicator->ChangeTarget(tf);
}

void Mission_Objective::Change_DestPoint(Transform* tf) {
    // The destination is this object's second child, hence the test for more than one. Only its
    // position changes, and a null tf leaves it where it is.
    if (tf && transform()->childCount() > 1) transform()->GetChild(1)->set_position(tf->position());
}

void Mission_Objective::EnableShortDescription_PopUp(bool active) {
    if (missionSystem && missionSystem->ShortDescription_PopUp) missionSystem->ShortDescription_PopUp->SetActive(active);
}

void Mission_Objective::ChangeShortDescription(std::string desc) {
    if (missionSystem && missionSystem->shortDescription) missionSystem->shortDescription->text = std::move(desc);
}

void Mission_Objective::Mission_Failed(std::string reason) {
    if (missionSystem) missionSystem->Mission_Failed(std::move(reason));
}

// Gives the event a named method, so it can be registered below and used as the fade's action at
// black.
void Mission_Objective::Call_Misc_Event() { call_misc_Event(); }

// handingOver_ is not registered, as it has meaning only while a theft fade is running.
void Mission_Objective::reflect(Reflect& r) {
    r.field("missionSystem", missionSystem);
    r.field("no_Of_Targets", no_Of_Targets);
    r.field("targetKilled", targetKilled);
    r.field("min_KillDist", min_KillDist);
    r.field("AI_Health_List", AI_Health_List);
    r.method("Target_Down", &Mission_Objective::Target_Down);
    r.method("Sniper_Check", &Mission_Objective::Sniper_Check);
    r.method("Sniper_Target_Down", &Mission_Objective::Sniper_Target_Down);
    r.method("Vehicle_Hit_Check", &Mission_Objective::Vehicle_Hit_Check);
    r.method("Vehicle_Hit_TargetDown", &Mission_Objective::Vehicle_Hit_TargetDown);
    r.method("Mele_Hit_Check", &Mission_Objective::Mele_Hit_Check);
    r.method("Mele_TargetDown", &Mission_Objective::Mele_TargetDown);
    r.method("Check_Theft_Car", &Mission_Objective::Check_Theft_Car);
    r.method("Alert_Others", &Mission_Objective::Alert_Others);
    r.method("Alert_Specific_Enemies", &Mission_Objective::Alert_Specific_Enemies);
    r.method("EnableWayPoint_Indicator", &Mission_Objective::EnableWayPoint_Indicator);
    r.method("ChangeWayPointTarget", &Mission_Objective::ChangeWayPointTarget);
    r.method("Change_DestPoint", &Mission_Objective::Change_DestPoint);
    r.method("EnableShortDescription_PopUp", &Mission_Objective::EnableShortDescription_PopUp);
    r.method("ChangeShortDescription", &Mission_Objective::ChangeShortDescription);
    r.method("Mission_Failed", &Mission_Objective::Mission_Failed);
    r.method("Call_Misc_Event", &Mission_Objective::Call_Misc_Event);
}
