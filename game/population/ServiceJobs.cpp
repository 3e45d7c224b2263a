// The job buttons of the registry: captions by job kind and the presses dispatched to the loaded job system.
#include <array>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/jobs/Job_System.h"
#include "game/jobs/Taxi_System.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

enum : int { kTaxi = 0, kFood = 1 };

// Accept, Start and End captions of one job kind; every kind above food is a package job.
std::array<const char*, 3> captions(int type) {
    if (type == kTaxi) return {"Accept Ride", "Start Ride", "End Ride"};
    if (type == kFood) return {"Accept Delivery", "Start Delivery", "Deliver Food"};
    return {"Accept Delivery", "Load Truck", "Unload Truck"};
}

void set_caption(const Ref<GameObject>& button, const char* caption) {
    if (!button || button->transform()->childCount() == 0) return;
    if (auto* t = button->transform()->GetChild(0)->gameObject()->GetComponent<Text>()) t->text = caption;
}

// One press's operation names: taxi, food, package.
struct Operation {
    const char* taxi;
    const char* food;
    const char* package;
};

// The registered system of the active kind and the operation's name for it.
Component* active_system(const AIManager& ai, const Operation& op, const char*& name) {
    Component* target = nullptr;
    if (ai.active_Service_vehicleType == kTaxi) {
        target = ai.taxi_System.get();
        name = op.taxi;
    } else if (ai.active_Service_vehicleType == kFood) {
        // The delivery systems register with their own scenes; until then they are found by class name.
        target = Job_System::Find_Loaded("Food_Delivery_System");
        name = op.food;
    } else {
        target = Job_System::Find_Loaded("Package_Delivery_System");
        name = op.package;
    }
    return target;
}

// Returns the system called, or none.
Component* dispatch(const AIManager& ai, const Operation& op) {
    const char* name = nullptr;
    Component* target = active_system(ai, op, name);
    if (target) call_method(*target->gameObject(), name);
    return target;
}

} // namespace

void AIManager::ChangeServiceType(int _type, Transform* _currentServiceVehicle) {
    active_Service_vehicleType = _type;
    currentServiceVehicle = _currentServiceVehicle;
    const auto c = captions(_type);
    set_caption(Accept_Button, c[0]);
    set_caption(Start_Button, c[1]);
    set_caption(End_Button, c[2]);
}

void AIManager::Accept_Service() {
    if (Accept_Button) Accept_Button->SetActive(false);
    dispatch(*this, {"Accept_Ride", "Accept_Package", "Accept_Package"});
}

void AIManager::Start_Service() { dispatch(*this, {"Start_Ride", "Start_Delivery", "Start_Delivery"}); }
void AIManager::End_Service() { dispatch(*this, {"End_Ride", "Deliver_Package", "Deliver_Package"}); }
void AIManager::Cancel_Service() { dispatch(*this, {"Cancel_Ride", "Cancel_Delivery", "Cancel_Delivery"}); }
// The reset gives no new offer, and one still waiting would show Accept in the middle of a contract.
void AIManager::Reset_Service() {
    if (auto* job = dynamic_cast<Job_System*>(dispatch(*this, {"Reset_Ride", "Reset_Delivery", "Reset_Delivery"})))
        job->Stop_Offer();
}

bool AIManager::Service_Offer_Pending() const {
    const char* name = nullptr;
    auto* job = dynamic_cast<Job_System*>(active_system(*this, {"", "", ""}, name));
    return job && job->offerPending();
}

void AIManager::Disable_All_ServiceButtons() {
    for (const Ref<GameObject>* b : {&Accept_Button, &Start_Button, &End_Button, &Cancel_Button})
        if (*b) (*b)->SetActive(false);
}

void AIManager::TriggerMission_Complete() {
    Job_System::Contract_Completed();
    isVehicle_Tutorial = false;
    if (Arrow) Arrow->SetActive(false);
}
