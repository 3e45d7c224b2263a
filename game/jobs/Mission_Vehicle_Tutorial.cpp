/*
 * Watches a service job from outside by polling shared state each frame, and turns its end into
 * contract progress. For a taxi, food or package job it raises isVehicle_Tutorial and waits until
 * the flag is cleared elsewhere; for garbage it reports to the Mission_Objective on its own
 * object. Either way the component switches itself off when done.
 */
#include "game/jobs/Mission_Vehicle_Tutorial.h"

#include "engine/core/GameObject.h"
#include "game/jobs/Garbage_CollectionSystem.h"
#include "game/jobs/Mission_Objective.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

bool visible(const Ref<GameObject>& o) { return o && o->activeSelf(); }

} // namespace

void Mission_Vehicle_Tutorial::Start() {
    AM = AIManager::Instance;
    if (!AM) return;
    if (isGarbageTutorial) {
        // A system already set on the component wins over the manager's. The return keeps the
        // vehicle tutorial flag untouched for garbage contracts.
        if (!GC_System) GC_System = AM->garbage_CollectionSystem;
        return;
    }
    AM->isVehicle_Tutorial = true;
}

void Mission_Vehicle_Tutorial::Update() {
    if (!AM) return;
    if (isGarbageTutorial)
        Garbage_Step();
    else
        Job_Step();
}

void Mission_Vehicle_Tutorial::Job_Step() {
    if (!AM->isVehicle_Tutorial) {
        enabled = false;
        return;
    }
    const bool button = visible(AM->Accept_Button) || visible(AM->Start_Button) || visible(AM->End_Button);
    // SetActive is called only when the arrow's state differs from the buttons', not every frame.
    if (AM->Arrow && AM->Arrow->activeSelf() != button) AM->Arrow->SetActive(button);
}

void Mission_Vehicle_Tutorial::Garbage_Step() {
    if (!GC_System) return;
    if (!isGarbageFull) {
        if (!GC_System->isFull) return;
        isGarbageFull = true;
        dumpsWhenFull_ = GC_System->dumpCount();
        dump_Garbage();
        return;
    }
    // If the truck was seen full at a dump count of 3, this waits until it is no longer full and
    // the count has left 3.
    if (GC_System->isFull || GC_System->dumpCount() == dumpsWhenFull_) return;
    if (auto* objective = gameObject()->GetComponent<Mission_Objective>()) objective->Target_Down();
    enabled = false;
}

void Mission_Vehicle_Tutorial::EnableVehicle_Tutorial(bool active) {
    // Falls back to the global manager, so the call also works before Start has filled AM.
    if (AIManager* ai = AM ? AM.get() : AIManager::Instance.get()) ai->isVehicle_Tutorial = active;
}

void Mission_Vehicle_Tutorial::reflect(Reflect& r) {
    r.field("GC_System", GC_System);
    r.field("isGarbageTutorial", isGarbageTutorial);
    r.field("isGarbageFull", isGarbageFull);
    r.field("AM", AM);
    r.property("dumpsWhenFull", [this] { return dumpsWhenFull_; });
    r.method("EnableVehicle_Tutorial", &Mission_Vehicle_Tutorial::EnableVehicle_Tutorial);
}
