/*
 * Runs the steps of a delivery job that do not depend on the goods, leaving registration, vehicle
 * binding, message lines and the reset to the derived class. Start registers, binds the vehicle
 * and makes the first offer, or schedules the unload when there is nothing to bind. Aim_At_Source,
 * Move_To_Drop and Reset_Common then carry the shared point, marker and indicator through an
 * order. Leaving the vehicle schedules the unload, and entering again cancels it.
 */
#include "game/jobs/Delivery_Job.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/population/AIManager.h"

using namespace engine;

// A missing set or an index outside it gives null, so callers must test the result of Source and
// Drop.
Transform* Delivery_Job::Child(const Ref<Transform>& set, int index) {
    return set && index >= 0 && index < set->childCount() ? set->GetChild(index) : nullptr;
}

// The upper end of Range is exclusive, hence the + 1: the draw is 2, 3 or 4.
int Delivery_Job::Draw_Drops(bool single) { return single ? 1 : Random::Range(kMinDrops, kMaxDrops + 1); }

// With 5 big-city points out of 12, the big city draws from 0 to 4 and the other side from 5 to
// 11.
int Delivery_Job::Draw_Source(bool bigCity) const {
    return bigCity ? Random::Range(0, noOf_BigCity_sourcePoint) : Random::Range(noOf_BigCity_sourcePoint, noOf_sourcePoint);
}

void Delivery_Job::Start() {
    AIManager* ai = AIManager::Instance.get();
    if (!ai) return;
    waypoint_Indicator = ai->waypoint_Indicator;
    // Registration comes before the binding and stays when that fails; UnloadService or OnDestroy
    // takes it back.
    Register(true);
    // The player may have got out, or into another job vehicle, while the scene loaded.
    if (!Bind_Vehicle(ai->currentServiceVehicle.get())) {
        Schedule_Unload();
        return;
    }
    Initialize_Delivery();
}

void Delivery_Job::OnDestroy() { Register(false); }

void Delivery_Job::Initialize_Delivery() { Begin_Offer(Active_Line()); }

// The reset must come first, or the new offer would start with the flags, count and point of the
// old order.
void Delivery_Job::Cancel_Delivery() {
    Reset_Delivery();
    Initialize_Delivery();
}

// isDelivering tells the shared contact handling whether the vehicle is at a drop or still at the
// source.
void Delivery_Job::Reached_Dest_Point(bool active) { Point_Contact(active, isDelivering); }

void Delivery_Job::Start_Vehicle() {
    if (PopUp_Text::Instance) PopUp_Text::Instance->RewardMessagePopUp(Active_Line());
    // Getting back in before the delayed unload of Exit_Vehicle has run keeps the scene.
    Cancel_Unload();
    Initialize_Delivery();
}

void Delivery_Job::Exit_Vehicle() {
    if (PopUp_Text::Instance) PopUp_Text::Instance->WarningMessagePopUP(Canceled_Line());
    Stop_Offer();
    Reset_Delivery();
    Schedule_Unload();
}

void Delivery_Job::UnloadService() {
    // Leaves the registry before the scene goes, so that nobody picks up a system about to be
    // destroyed. OnDestroy repeats the call.
    Register(false);
    Unload_Scene(Scene_Name());
}

void Delivery_Job::Aim_At_Source(Transform* source) {
    Show_Point(waypoint_Indicator.get(), destination_Particles.get(), targetDestination, source);
}

void Delivery_Job::Move_To_Drop(Transform* next) {
    // From here on Reached_Dest_Point reports contacts as deliveries.
    isDelivering = true;
    Move_Point(waypoint_Indicator.get(), destination_Particles.get(), targetDestination, next);
}

// Clearing isSettingDestination also ends a search for a first drop that is still running. The
// number of drops to deliver is not cleared here.
void Delivery_Job::Reset_Common() {
    Next_Job();
    isDelivering = false;
    isSettingDestination = false;
    no_Of_packagesDeliverED = 0;
    Hide_Point(waypoint_Indicator.get(), destination_Particles.get(), targetDestination.get());
}

void Delivery_Job::reflect(Reflect& r) {
    r.field("minRide_Dist", minRide_Dist);
    r.field("noOf_sourcePoint", noOf_sourcePoint);
    r.field("noOf_BigCity_sourcePoint", noOf_BigCity_sourcePoint);
    r.field("sourcePoints", sourcePoints);
    r.field("noOf_deliveryPoint", noOf_deliveryPoint);
    r.field("deliveryPoints", deliveryPoints);
    r.field("no_Of_packagesToDeliver", no_Of_packagesToDeliver);
    r.field("no_Of_packagesDeliverED", no_Of_packagesDeliverED);
    r.field("targetDestination", targetDestination);
    r.field("destination_Particles", destination_Particles);
    r.field("isDelivering", isDelivering);
    r.field("isSettingDestination", isSettingDestination);
    r.property("fadePending", [this] { return fadePending(); });
    r.method("Initialize_Delivery", &Delivery_Job::Initialize_Delivery);
    r.method("Cancel_Delivery", &Delivery_Job::Cancel_Delivery);
    r.method("Reset_Delivery", &Delivery_Job::Reset_Delivery);
    r.method("Start_Vehicle", &Delivery_Job::Start_Vehicle);
    r.method("Exit_Vehicle", &Delivery_Job::Exit_Vehicle);
    r.method("UnloadService", &Delivery_Job::UnloadService);
}
