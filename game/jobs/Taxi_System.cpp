/*
 * Runs the taxi job as a loop of offer, pickup, ride and pay. Accept_Ride places a rider at a
 * source point, Start_Ride seats the rider behind a fade, Update searches for a destination, and
 * End_Ride pays, sets the rider down and offers again. The points are this object's children, with
 * the big city's sources first. isSettingDestination and isRidingTaxi mark the phase, and
 * current_Rider belongs to the job until End_theRide lets it go.
 */
#include "game/jobs/Taxi_System.h"

#include <string>

#include "engine/core/Random.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/jobs/Taxi_Vehicle.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Pedestrian.h"

using namespace engine;

Transform* Taxi_System::point(int index) const {
    // An index outside the children gives null, on which the callers give up their step.
    return index >= 0 && index < transform()->childCount() ? transform()->GetChild(index) : nullptr;
}

// An empty range returns its start instead of reaching the random draw: 5 to 5 gives 5.
int Taxi_System::DrawPoint(int from, int to) const { return to > from ? Random::Range(from, to) : from; }

void Taxi_System::Start() {
    AIManager* ai = AIManager::Instance.get();
    if (!ai) return;
    waypoint_Indicator = ai->waypoint_Indicator;
    ai->taxi_System = this;
    // The player may have got out, or into another job vehicle, while the scene loaded.
    Taxi_Vehicle* vehicle = ai->currentServiceVehicle ? ai->currentServiceVehicle->gameObject()->GetComponent<Taxi_Vehicle>()
                                                      : nullptr;
    // With no active taxi to serve, the scene is scheduled for unloading instead of making an
    // offer.
    if (!vehicle || !vehicle->isActiveAndEnabled()) {
        Schedule_Unload();
        return;
    }
    vehicle->SetUp_ServiceVehicle(this);
    Initialize_Ride();
}

void Taxi_System::OnDestroy() {
    // The registration is cleared only if it is still this object, so a system registered later is
    // not removed.
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->taxi_System == this) ai->taxi_System = nullptr;
}

void Taxi_System::Initialize_Ride() { Begin_Offer("Taxi Service Active"); }

void Taxi_System::Accept_Ride() {
    AIManager* ai = AIManager::Instance.get();
    const bool big = !ai || ai->P_In_BigCity;
    // With 4 big city sources among 10 points, the big city draws from 0 to 3 and the other city
    // from 4 to 9.
    const int from = big ? 0 : noOf_BigCity_sourcePoint;
    const int to = big ? noOf_BigCity_sourcePoint : noOfDestinations;
    Transform* pickup = point(DrawPoint(from, to));
    // One redraw makes the same pickup twice in a row less likely but does not exclude it; a city
    // with a single point must repeat.
    if (pickup && targetDestination == pickup) pickup = point(DrawPoint(from, to));
    if (!pickup) return;
    Show_Point(waypoint_Indicator.get(), destination_Particles.get(), targetDestination, pickup);

    // The pickup point is already shown by now, so without rider templates the job has a point but
    // no rider.
    if (NPCs_Rider.empty()) return;
    const Template& rider = NPCs_Rider[size_t(Random::Range(0, int(NPCs_Rider.size())))];
    // The rider stands to the right of the point and faces back towards it: at a distance of 2,
    // two units along right, looking along minus right.
    const Vector3 at = pickup->position() + pickup->right() * riderStand_Distance;
    GameObject* npc = Instantiate(rider, at, Quaternion::LookRotation(-pickup->right(), Vector3::up()));
    current_Rider = npc;
    if (auto* ped = npc->GetComponent<AI_Pedestrian>()) ped->WaitForTaxi();
}

void Taxi_System::Start_Ride() {
    if (fadePending()) return;
    AI_Health* health = current_Rider ? current_Rider->GetComponent<AI_Health>() : nullptr;
    // A rider without a health component counts as alive. A missing or dead one cancels the ride
    // and brings a new offer.
    if (!current_Rider || (health && health->isDead)) {
        Cancel_Ride();
        return;
    }
    Fade_Job([this] { Start_theRide(); });
}

void Taxi_System::Start_theRide() {
    // Set before the rider is checked, so a rider lost during the fade does not stop the
    // destination search.
    isSettingDestination = true;
    if (!current_Rider) return;
    if (auto* ped = current_Rider->GetComponent<AI_Pedestrian>()) ped->Standing_to_RidingTaxi();
    if (rider_SitPoint) {
        // The rider becomes a child of the seat with no offset or turn, and so moves along with
        // the car.
        current_Rider->transform()->SetParent(rider_SitPoint.get(), false);
        current_Rider->transform()->set_localPosition(Vector3::zero());
        current_Rider->transform()->set_localRotation(Quaternion::identity());
    }
}

void Taxi_System::Update() {
    if (!isSettingDestination || noOfDestinations <= 0 || !targetDestination) return;
    // One draw a frame over the points of both cities. A point too close to the pickup, or the
    // pickup itself, is passed over and the next frame tries again.
    Transform* candidate = point(DrawPoint(0, noOfDestinations));
    if (!candidate) return;
    const float d = Vector3::Distance(candidate->position(), targetDestination->position());
    if (d <= minRide_Dist) return;
    isSettingDestination = false;
    isRidingTaxi = true;
    Move_Point(waypoint_Indicator.get(), destination_Particles.get(), targetDestination, candidate);
    // This distance was measured while targetDestination was still the pickup, and it sets the
    // fare.
    ride_Distance = d;
}

void Taxi_System::End_Ride() {
    if (fadePending()) return;
    Fade_Job([this] { End_theRide(); });
}

void Taxi_System::End_theRide() {
    Reward_Fare_Money();
    // Holds the drop-off point across the reset, because the rider is placed from it below.
    Ref<Transform> destination = targetDestination;
    Reset_Ride();
    if (GameObject* rider = current_Rider.get()) {
        // Detached with its world pose kept, so the rider no longer follows the car.
        rider->transform()->SetParent(nullptr, true);
        Vector3 at = rider_SitPoint ? rider_SitPoint->position() : rider->transform()->position();
        // Steps out along minus right of the destination, starting from the seat, or from the
        // rider's own position if no seat is set.
        if (destination) at = at - destination->right() * riderStand_Distance;
        rider->transform()->set_position(at);
        if (auto* ped = rider->GetComponent<AI_Pedestrian>()) ped->RidingTaxi_to_Petrolling();
    }
    // The rider walks the city now: a later exit must not remove it.
    current_Rider = nullptr;
    Initialize_Ride();
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->isVehicle_Tutorial) ai->TriggerMission_Complete();
}

void Taxi_System::Reward_Fare_Money() {
    Pay(Fare(ride_Distance, costPerDist));
}

void Taxi_System::DestroyRider() {
    if (current_Rider) Destroy(current_Rider.get());
    current_Rider = nullptr;
}

// Nothing is paid here, and the rider is removed rather than released into the city as at a
// finished ride.
void Taxi_System::Cancel_Ride() {
    Reset_Ride();
    Initialize_Ride();
    DestroyRider();
}

void Taxi_System::Reset_Ride() {
    Next_Job();
    isRidingTaxi = false;
    isSettingDestination = false;
    Hide_Point(waypoint_Indicator.get(), destination_Particles.get(), targetDestination.get());
}

// The riding flag goes along with the contact because pickup and destination share the same
// trigger path.
void Taxi_System::Reached_Dest_Point(bool active) { Point_Contact(active, isRidingTaxi); }

void Taxi_System::Start_Vehicle() {
    if (PopUp_Text::Instance) PopUp_Text::Instance->RewardMessagePopUp("Taxi Service Active");
    // Coming back before the scheduled unload calls it off, so the loaded system is used again.
    Cancel_Unload();
    Initialize_Ride();
}

void Taxi_System::Exit_Vehicle() {
    if (PopUp_Text::Instance) PopUp_Text::Instance->WarningMessagePopUP("Taxi Service Canceled");
    // The offer is stopped before the ride is reset and its rider removed. The scene itself stays
    // until the scheduled unload.
    Stop_Offer();
    Reset_Ride();
    DestroyRider();
    Schedule_Unload();
}

void Taxi_System::UnloadService() {
    // Withdrawn before the unload, so a taxi entered meanwhile does not bind to a system that is
    // going away. OnDestroy then finds nothing left to clear.
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->taxi_System == this) ai->taxi_System = nullptr;
    Unload_Scene(kSceneName);
}

void Taxi_System::Set_Rider_SitPoint(Transform* pos) { rider_SitPoint = pos; }

void Taxi_System::reflect(Reflect& r) {
    r.field("current_Rider", current_Rider);
    r.field("rider_SitPoint", rider_SitPoint);
    r.field("riderStand_Distance", riderStand_Distance);
    r.field("minRide_Dist", minRide_Dist);
    r.field("noOfDestinations", noOfDestinations);
    r.field("noOf_BigCity_sourcePoint", noOf_BigCity_sourcePoint);
    r.field("targetDestination", targetDestination);
    r.field("destination_Particles", destination_Particles);
    r.field("isRidingTaxi", isRidingTaxi);
    r.field("isSettingDestination", isSettingDestination);
    r.field("ride_Distance", ride_Distance);
    r.field("costPerDist", costPerDist);
    // Exposed through a getter because the state comes from a call, not from a field of this
    // class.
    r.property("fadePending", [this] { return fadePending(); });
    r.method("Initialize_Ride", &Taxi_System::Initialize_Ride);
    r.method("Accept_Ride", &Taxi_System::Accept_Ride);
    r.method("Start_Ride", &Taxi_System::Start_Ride);
    r.method("End_Ride", &Taxi_System::End_Ride);
    r.method("Cancel_Ride", &Taxi_System::Cancel_Ride);
    r.method("Reset_Ride", &Taxi_System::Reset_Ride);
    r.method("Start_Vehicle", &Taxi_System::Start_Vehicle);
    r.method("Exit_Vehicle", &Taxi_System::Exit_Vehicle);
    r.method("UnloadService", &Taxi_System::UnloadService);
}
