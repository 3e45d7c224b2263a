/*
 * Takes a food order from acceptance to payment. Accept_Package fixes the city, the source and the
 * number of drops; Start_Delivery only raises a flag, on which Update looks for a first drop.
 * Deliver_Package counts a drop and either moves on to the next or calls End_Delivery, which pays,
 * resets and makes a new offer. playerInsideBigCity keeps the city of acceptance, so later draws
 * stay there even when the player crosses over.
 */
#include "game/jobs/Food_Delivery_System.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/jobs/Food_Vehicle.h"
#include "game/population/AIManager.h"

using namespace engine;

// Integer arithmetic: a cost of 200 draws from 200 to 299, while a cost of 1 gives the empty range
// [1, 1).
int Food_Delivery_System::Draw_Rate(int cost) { return Random::Range(cost, cost * 3 / 2); }

void Food_Delivery_System::Register(bool on) {
    if (AIManager::Instance) Set_Registered(AIManager::Instance->food_Delivery_System, this, on);
}

bool Food_Delivery_System::Bind_Vehicle(Transform* vehicle) { return Bind_Enabled<Food_Vehicle>(vehicle, this); }

std::string Food_Delivery_System::Count() const {
    return std::to_string(no_Of_packagesDeliverED) + "/" + std::to_string(no_Of_packagesToDeliver);
}

void Food_Delivery_System::Show_Count() const {
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->FoodDeliveryCount) ai->FoodDeliveryCount->text = Count();
}

// Big-city drops come first in the set: with 8 of them out of 20, the big city draws from 0 to 7
// and the other from 8 to 19. The result is null when the index has no child.
Transform* Food_Delivery_System::Draw_Drop() const {
    return playerInsideBigCity ? Drop(Random::Range(0, noOf_BigCity_deliveryPoint))
                               : Drop(Random::Range(noOf_BigCity_deliveryPoint, noOf_deliveryPoint));
}

void Food_Delivery_System::Accept_Package() {
    AIManager* ai = AIManager::Instance.get();
    // Without a manager the player counts as being in the big city.
    const bool big = !ai || ai->P_In_BigCity;
    Transform* source = Source(Draw_Source(big));
    // Tested before the order's own state changes, so a failed draw leaves the order as it was.
    if (!source) return;
    playerInsideBigCity = big;
    Aim_At_Source(source);
    no_Of_packagesToDeliver = Draw_Drops(singleDelivery);
    // Comes after the draw, since the counter shows the number of drops.
    Show_Count();
}

void Food_Delivery_System::Start_Delivery() { isSettingDestination = true; }

void Food_Delivery_System::Update() {
    if (!isSettingDestination || !targetDestination) return;
    Transform* drop = Draw_Drop();
    // targetDestination is still the source here, so minRide_Dist is the least distance from
    // pickup to first drop. A draw that is too near leaves the flag set, and the next frame draws
    // again.
    if (!drop || Vector3::Distance(drop->position(), targetDestination->position()) <= minRide_Dist) return;
    isSettingDestination = false;
    Move_To_Drop(drop);
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->foodDelivery_UI) ai->foodDelivery_UI->SetActive(true);
}

void Food_Delivery_System::Deliver_Package() {
    // Counted before the test: in an order of three, the first two calls move on and the third
    // ends it.
    ++no_Of_packagesDeliverED;
    if (no_Of_packagesDeliverED >= no_Of_packagesToDeliver) {
        End_Delivery();
        return;
    }
    // No distance test here: the drop just served may come again.
    if (Transform* next = Draw_Drop()) Move_To_Drop(next);
    if (PopUp_Text::Instance) PopUp_Text::Instance->RewardMessagePopUp("Food Delivereed " + Count());
    Show_Count();
}

void Food_Delivery_System::End_Delivery() {
    // Paid first, while the order's numbers still stand; the reset must then precede the new
    // offer.
    Reward_Fare_Money();
    Reset_Delivery();
    Initialize_Delivery();
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->isVehicle_Tutorial) ai->TriggerMission_Complete();
}

// One rate is drawn for the whole order and then multiplied: a rate of 250 and three drops pay
// 750.
void Food_Delivery_System::Reward_Fare_Money() { Pay(Draw_Rate(PerDeliveryCost) * no_Of_packagesToDeliver); }

void Food_Delivery_System::Reset_Delivery() {
    Reset_Common();
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->foodDelivery_UI) ai->foodDelivery_UI->SetActive(false);
}

void Food_Delivery_System::reflect(Reflect& r) {
    Delivery_Job::reflect(r);
    r.field("noOf_BigCity_deliveryPoint", noOf_BigCity_deliveryPoint);
    r.field("playerInsideBigCity", playerInsideBigCity);
    r.field("singleDelivery", singleDelivery);
    r.field("PerDeliveryCost", PerDeliveryCost);
    r.method("Accept_Package", &Food_Delivery_System::Accept_Package);
    r.method("Start_Delivery", &Food_Delivery_System::Start_Delivery);
    r.method("Deliver_Package", &Food_Delivery_System::Deliver_Package);
    r.method("End_Delivery", &Food_Delivery_System::End_Delivery);
    r.method("Reward_Fare_Money", &Food_Delivery_System::Reward_Fare_Money);
}
