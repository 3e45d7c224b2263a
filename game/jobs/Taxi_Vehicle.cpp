/*
 * Ties a drivable taxi to the shared Taxi_System. Entering sets service type 0 on the AIManager
 * and, once the job is bound, starts it and hands over this taxi's seat point; points driven into
 * and the exit are then passed on to it. The job reference may still be empty, so each relay tests
 * it first.
 */
#include "game/jobs/Taxi_Vehicle.h"

#include "game/jobs/Taxi_System.h"
#include "game/population/AIManager.h"

using namespace engine;

void Taxi_Vehicle::Entered() {
    InitializeVehicle();
    AIManager* ai = AIManager::Instance.get();
    // The job starts here only if Bind_Registered returns true; with no AIManager it is handed a
    // null system.
    if (Bind_Registered(taxi_System, ai ? ai->taxi_System.get() : nullptr, Taxi_System::kSceneName)) Start__Vehicle();
}

void Taxi_Vehicle::InitializeVehicle() {
    if (AIManager::Instance) AIManager::Instance->ChangeServiceType(0, transform());
}

void Taxi_Vehicle::Start__Vehicle() {
    // While isWanted is set, neither the job starts nor the seat point is handed over.
    if (AIManager::Instance && AIManager::Instance->isWanted) return;
    if (!taxi_System) return;
    taxi_System->Start_Vehicle();
    taxi_System->rider_SitPoint = riderSitPoint;
}

void Taxi_Vehicle::SetUp_ServiceVehicle(Taxi_System* taxiSystem) {
    taxi_System = taxiSystem;
    // Gives the seat point without starting the job; a null argument only clears the link.
    if (taxiSystem) taxiSystem->rider_SitPoint = riderSitPoint;
}

void Taxi_Vehicle::Exit__Vehicle() {
    // Clearing enabled below makes a repeated exit return here, so the job is told once.
    if (!isActiveAndEnabled()) return;
    if (taxi_System) taxi_System->Exit_Vehicle();
    enabled = false;
}

void Taxi_Vehicle::Reached(bool active) {
    if (taxi_System) taxi_System->Reached_Dest_Point(active);
}

void Taxi_Vehicle::reflect(Reflect& r) {
    r.field("taxi_System", taxi_System);
    r.field("riderSitPoint", riderSitPoint);
    r.field("isTutorialVehicle", isTutorialVehicle);
    r.method("InitializeVehicle", &Taxi_Vehicle::InitializeVehicle);
    r.method("Start__Vehicle", &Taxi_Vehicle::Start__Vehicle);
    r.method("Exit__Vehicle", &Taxi_Vehicle::Exit__Vehicle);
}
