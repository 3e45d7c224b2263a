/*
 * Ties the food vehicle to the food job's system. Entered announces the service to AIManager and
 * starts the job if a registered system can be bound; otherwise a system whose scene loads later
 * binds itself through SetUp_ServiceVehicle and makes its own offer. Contacts and the exit are
 * passed on only while a system is bound.
 */
#include "game/jobs/Food_Vehicle.h"

#include "game/jobs/Food_Delivery_System.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {
constexpr int kFoodJob = 1;
}

void Food_Vehicle::Entered() {
    InitializeVehicle();
    AIManager* ai = AIManager::Instance.get();
    if (Bind_Registered(foodDelivery_System, ai ? ai->food_Delivery_System.get() : nullptr,
                        Food_Delivery_System::kSceneName))
        Start__Vehicle();
}

void Food_Vehicle::InitializeVehicle() {
    if (AIManager::Instance) AIManager::Instance->ChangeServiceType(kFoodJob, transform());
}

void Food_Vehicle::Start__Vehicle() {
    // While isWanted is set no job starts, though the system stays bound.
    if (AIManager::Instance && AIManager::Instance->isWanted) return;
    if (foodDelivery_System) foodDelivery_System->Start_Vehicle();
}

void Food_Vehicle::SetUp_ServiceVehicle(Food_Delivery_System* system) { foodDelivery_System = system; }

void Food_Vehicle::Exit__Vehicle() {
    // A repeated exit is ignored, so the system does not cancel and reset twice.
    if (!isActiveAndEnabled()) return;
    if (foodDelivery_System) foodDelivery_System->Exit_Vehicle();
    enabled = false;
}

void Food_Vehicle::Reached(bool active) {
    if (foodDelivery_System) foodDelivery_System->Reached_Dest_Point(active);
}

void Food_Vehicle::reflect(Reflect& r) {
    r.field("foodDelivery_System", foodDelivery_System);
    r.field("isTutorialVehicle", isTutorialVehicle);
    r.method("InitializeVehicle", &Food_Vehicle::InitializeVehicle);
    r.method("Start__Vehicle", &Food_Vehicle::Start__Vehicle);
    r.method("Exit__Vehicle", &Food_Vehicle::Exit__Vehicle);
}
