/*
 * Passes on only contacts with colliders tagged Service_Vehicle::kPointTag, as reached or not
 * reached events.
 */
#include "game/jobs/Delivery_Vehicle.h"

#include "engine/core/GameObject.h"
#include "game/jobs/Service_Vehicle.h"

using namespace engine;

void Delivery_Vehicle::Exit__Vehicle() {
    // Listeners hear of the exit while the component is still on.
    Exit_Vehicle.invoke();
    enabled = false;
}

void Delivery_Vehicle::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag(Service_Vehicle::kPointTag)) Reached_Dest_Point.invoke();
}

// Repeats the reached event for as long as the contact lasts, so listeners must cope with repeated
// calls.
void Delivery_Vehicle::OnTriggerStay(Collider& other) {
    if (other.gameObject()->CompareTag(Service_Vehicle::kPointTag)) Reached_Dest_Point.invoke();
}

void Delivery_Vehicle::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag(Service_Vehicle::kPointTag)) Not_Reached_Dest_Point.invoke();
}
