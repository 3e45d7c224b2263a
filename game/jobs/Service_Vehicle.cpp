/*
 * Gates job vehicles by the contract state. OnEnable asks Contract_Rule before Entered, and Update
 * asks again, so a contract started during a job switches an ordinary vehicle off.
 */
#include "game/jobs/Service_Vehicle.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/jobs/Job_System.h"

using namespace engine;

bool Service_Vehicle::Contract_Rule() {
    if (Job_System::Contract_Running()) {
        if (isTutorialVehicle) return true;
        enabled = false;
        return false;
    }
    isTutorialVehicle = false;
    return true;
}

void Service_Vehicle::OnEnable() {
    if (Contract_Rule()) Entered();
}

void Service_Vehicle::Update() { Contract_Rule(); }

void Service_Vehicle::Relay(Collider& other, bool active) {
    // Staying inside a point relays again and again, so Reached must tolerate repeats.
    if (!isActiveAndEnabled() || !other.gameObject()->CompareTag(kPointTag)) return;
    Reached(active);
}

void Service_Vehicle::Load_Job_Scene(const char* scene) {
    if (!SceneManager::IsLoaded(scene)) SceneManager::LoadSceneAsync(scene, LoadSceneMode::Additive);
}
