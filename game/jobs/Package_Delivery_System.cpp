/*
 * Carries a package job through accept, load, drop search, delivery and pay. isSettingDestination
 * links the steps: the loading and each delivery but the last set it, Update then draws one
 * candidate a frame until one is far enough, and Deliver_Package ignores presses meanwhile.
 * targetDestination is the point the next leg is measured from.
 */
#include "game/jobs/Package_Delivery_System.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/jobs/Package_Vehicle.h"
#include "game/population/AIManager.h"

using namespace engine;

int Package_Delivery_System::Draw_Package_Type(int index, int bigCitySources, int types) {
    // With 3 big city sources, indexes 0 and 3 give type 0. The others draw from 1 to 5 when there
    // are 6 types.
    return index == 0 || index == bigCitySources ? 0 : Random::Range(1, types);
}

void Package_Delivery_System::Register(bool on) {
    if (AIManager::Instance) Set_Registered(AIManager::Instance->package_Delivery_System, this, on);
}

bool Package_Delivery_System::Bind_Vehicle(Transform* vehicle) { return Bind_Enabled<Package_Vehicle>(vehicle, this); }

void Package_Delivery_System::Show_Package(bool on) const {
    // The type is used as a child index, so one without a matching model shows nothing.
    if (packageParent && currentPackageType >= 0 && currentPackageType < packageParent->childCount())
        packageParent->GetChild(currentPackageType)->gameObject()->SetActive(on);
}

void Package_Delivery_System::Accept_Package() {
    AIManager* ai = AIManager::Instance.get();
    // Without a manager the player counts as being in the big city.
    const int index = Draw_Source(!ai || ai->P_In_BigCity);
    Transform* source = Source(index);
    // Leaving here keeps the earlier type, target and number of drops, since nothing has been
    // changed yet.
    if (!source) return;
    currentPackageType = Draw_Package_Type(index, noOf_BigCity_sourcePoint, typeOf_Packages);
    Aim_At_Source(source);
    no_Of_packagesToDeliver = Draw_Drops(singleDelivery);
}

void Package_Delivery_System::Start_Delivery() { Fade_Job([this] { Start_theDelivery(); }); }

void Package_Delivery_System::Start_theDelivery() {
    // Set inside the faded action, so the drop search cannot begin before the package is loaded.
    isSettingDestination = true;
    Show_Package(true);
}

void Package_Delivery_System::Update() {
    if (!isSettingDestination || !targetDestination) return;
    Transform* drop = Drop(Random::Range(0, noOf_deliveryPoint));
    if (!drop) return;
    const float d = Vector3::Distance(drop->position(), targetDestination->position());
    // The distance must be greater than the minimum, so the last point itself, at distance 0, is
    // refused for a minimum of zero or more. A refused draw only costs a frame.
    if (d <= minRide_Dist) return;
    isSettingDestination = false;
    Move_To_Drop(drop);
    // Overwritten on each leg, which is why the fare covers the last one alone.
    ride_Distance = d;
}

void Package_Delivery_System::Deliver_Package() {
    // A press while the next drop is searched, or while the last unload fades, is the same drop again.
    if (isSettingDestination || fadePending()) return;
    ++no_Of_packagesDeliverED;
    // With 2 drops, the first press counts 1 and starts a new search; the second counts 2 and ends
    // the job.
    if (no_Of_packagesDeliverED >= no_Of_packagesToDeliver) {
        End_Delivery();
        return;
    }
    isSettingDestination = true;
}

void Package_Delivery_System::End_Delivery() { Fade_Job([this] { End_theDelivery(); }); }

void Package_Delivery_System::End_theDelivery() {
    // The fare is paid while the finished job's values still stand; only then is the job reset and
    // the next offer begun.
    Reward_Fare_Money();
    Reset_Delivery();
    Initialize_Delivery();
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->isVehicle_Tutorial) ai->TriggerMission_Complete();
}

void Package_Delivery_System::Reward_Fare_Money() { Pay(Fare(ride_Distance, costPerDist)); }

void Package_Delivery_System::Reset_Delivery() {
    Reset_Common();
    // Relies on currentPackageType still naming the loaded model. Drawing a new type before this
    // call would leave the old model visible.
    Show_Package(false);
}

void Package_Delivery_System::Set_packageParent(Transform* pos) { packageParent = pos; }

void Package_Delivery_System::reflect(Reflect& r) {
    Delivery_Job::reflect(r);
    r.field("singleDelivery", singleDelivery);
    r.field("ride_Distance", ride_Distance);
    r.field("costPerDist", costPerDist);
    r.field("packageParent", packageParent);
    r.field("typeOf_Packages", typeOf_Packages);
    r.field("currentPackageType", currentPackageType);
    r.method("Accept_Package", &Package_Delivery_System::Accept_Package);
    r.method("Start_Delivery", &Package_Delivery_System::Start_Delivery);
    r.method("Start_theDelivery", &Package_Delivery_System::Start_theDelivery);
    r.method("Deliver_Package", &Package_Delivery_System::Deliver_Package);
    r.method("End_Delivery", &Package_Delivery_System::End_Delivery);
    r.method("End_theDelivery", &Package_Delivery_System::End_theDelivery);
    r.method("Reward_Fare_Money", &Package_Delivery_System::Reward_Fare_Money);
}
