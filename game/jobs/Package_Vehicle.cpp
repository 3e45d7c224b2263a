/*
 * Links the truck to the package job: entry reports the truck to AIManager and binds the job
 * system, and point contacts and the exit are passed on to that system. If the system is not
 * registered yet, entry only requests its scene, and the binding comes later through
 * SetUp_ServiceVehicle.
 */
#include "game/jobs/Package_Vehicle.h"

#include "game/jobs/Package_Delivery_System.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {
constexpr int kPackageJob = 2;
}

void Package_Vehicle::Entered() {
    InitializeVehicle();
    AIManager* ai = AIManager::Instance.get();
    if (Bind_Registered(packageDelivery_System, ai ? ai->package_Delivery_System.get() : nullptr,
                        Package_Delivery_System::kSceneName))
        Start__Vehicle();
}

void Package_Vehicle::InitializeVehicle() {
    if (AIManager::Instance) AIManager::Instance->ChangeServiceType(kPackageJob, transform());
}

void Package_Vehicle::Start__Vehicle() {
    // A wanted player gets no job, but the truck stays bound and enabled.
    if (AIManager::Instance && AIManager::Instance->isWanted) return;
    if (!packageDelivery_System) return;
    packageDelivery_System->Start_Vehicle();
    // Handed over on each start, as the system may still hold another truck's package holder.
    packageDelivery_System->packageParent = PackageParent;
}

void Package_Vehicle::SetUp_ServiceVehicle(Package_Delivery_System* system) {
    packageDelivery_System = system;
    if (system) system->packageParent = PackageParent;
}

void Package_Vehicle::Exit__Vehicle() {
    // A component that is already off ignores the call, so a repeated exit cancels the job only
    // once.
    if (!isActiveAndEnabled()) return;
    if (packageDelivery_System) packageDelivery_System->Exit_Vehicle();
    enabled = false;
}

void Package_Vehicle::Reached(bool active) {
    if (packageDelivery_System) packageDelivery_System->Reached_Dest_Point(active);
}

void Package_Vehicle::reflect(Reflect& r) {
    r.field("packageDelivery_System", packageDelivery_System);
    r.field("PackageParent", PackageParent);
    r.field("isTutorialVehicle", isTutorialVehicle);
    r.method("InitializeVehicle", &Package_Vehicle::InitializeVehicle);
    r.method("Start__Vehicle", &Package_Vehicle::Start__Vehicle);
    r.method("Exit__Vehicle", &Package_Vehicle::Exit__Vehicle);
}
