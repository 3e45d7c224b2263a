/*
 * Lends one truck's load to the shared garbage system for the length of a ride and takes it back
 * when the ride ends. Starting sets playerIsDrivingThis, which gates both the exit and the trigger
 * handling, so contacts of a parked truck change nothing. While driven, contacts only write the
 * current pile and the collecting flag into the system.
 */
#include "game/jobs/Garbage_Vehicle.h"

#include "engine/core/GameObject.h"
#include "game/frame/PauseWithGame.h"
#include "game/jobs/Garbage_CollectionSystem.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {
constexpr const char* kAnnouncementCall = "Play_Announcement";
}

void Garbage_Vehicle::Start__Vehicle() {
    AIManager* ai = AIManager::Instance.get();
    if (ai && ai->isWanted) return;
    if (!GC_System && ai) GC_System = ai->garbage_CollectionSystem;
    if (!GC_System) return;
    // Zeroed before this truck's own load goes in, so a load left in the system from another ride
    // is not counted here.
    GC_System->currentGarbage = 0;
    GC_System->Collect_Garbage(_currentGarbage);
    GC_System->Start_Garbage_Collection();
    playerIsDrivingThis = true;
    if (anouncement) anouncement->loop = false;
    // Without a source or clip the length is 0 and the repeat interval is play_Interval alone. A 6
    // s clip with play_Interval 20 starts at 4 s, then every 26 s.
    const float length = anouncement && anouncement->clip ? float(anouncement->clip->length()) : 0.f;
    // A new schedule replaces any left over, so getting in again never doubles it.
    cancel_invoke(kAnnouncementCall);
    invoke_repeating(kAnnouncementCall, kFirstAnnouncement, length + play_Interval, [this] { Play_Announcement(); });
}

// Only the truck being driven hands its load back: getting in while wanted started nothing, and copying the
// system's empty load then would wipe this truck's.
void Garbage_Vehicle::Exit_Vehicle() {
    if (!playerIsDrivingThis || !GC_System) return;
    // Copied before the job is ended, so nothing ExitGarbageCollection does to the system's load
    // can reach the truck.
    _currentGarbage = GC_System->currentGarbage;
    cancel_invoke(kAnnouncementCall);
    GC_System->ExitGarbageCollection();
    playerIsDrivingThis = false;
}

void Garbage_Vehicle::Play_Announcement() {
    if (anouncement && !anouncement->isPlaying()) anouncement->Play();
}

void Garbage_Vehicle::Update() { pause_with_game(anouncement.get()); }

bool Garbage_Vehicle::Working() const { return playerIsDrivingThis && isActiveAndEnabled() && GC_System; }

// Runs on entering and on every stay, so a flag cleared in between is set again while the truck
// stands there. A full truck ignores piles and one that is not full ignores the yard, so a partial
// load cannot be dumped.
void Garbage_Vehicle::Contact(Collider& other) {
    if (!Working()) return;
    GameObject* o = other.gameObject();
    if (!GC_System->isFull && o->CompareTag(Garbage_CollectionSystem::kPileTag)) {
        GC_System->current_Active_Garbage = o;
        GC_System->isCollectingGarbage = true;
    } else if (GC_System->isFull && o->CompareTag(Garbage_CollectionSystem::kYardTag)) {
        GC_System->isCollectingGarbage = true;
    }
}

void Garbage_Vehicle::OnTriggerExit(Collider&) {
    if (Working()) GC_System->Reset_Collecting_Garbage();
}

void Garbage_Vehicle::reflect(Reflect& r) {
    r.field("_currentGarbage", _currentGarbage);
    r.field("anouncement", anouncement);
    r.field("play_Interval", play_Interval);
    r.field("playerIsDrivingThis", playerIsDrivingThis);
    r.field("GC_System", GC_System);
    r.method("Start__Vehicle", &Garbage_Vehicle::Start__Vehicle);
    r.method("Exit_Vehicle", &Garbage_Vehicle::Exit_Vehicle);
    r.method("Play_Announcement", &Garbage_Vehicle::Play_Announcement);
}
