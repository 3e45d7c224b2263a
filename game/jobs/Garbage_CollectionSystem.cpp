/*
 * Runs garbage rounds in which a timed bar first collects piles and, once the load reaches
 * maxGarbage, sells it at a dump yard. Update fills the bar while isCollectingGarbage is set, and
 * isFull decides whether a finished bar collects or dumps. Collected piles stay in
 * garbagePrefab_POOL switched off, and a dump moves them to newly drawn points and shows them
 * again. The points are this object's own children, with those of the big city first.
 */
#include "game/jobs/Garbage_CollectionSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

void show_child(const Ref<Image>& bar, int index, bool on) {
    // A bar without a child at this index is left alone, so its decorations are optional.
    if (!bar || bar->transform()->childCount() <= index) return;
    bar->transform()->GetChild(index)->gameObject()->SetActive(on);
}

void set_fill(const Ref<Image>& bar, float fill) {
    if (bar) bar->fillAmount = fill;
}

// Without a manager the player counts as being in the big city, which picks both the pile points
// and the yard.
bool player_in_big_city() { return !AIManager::Instance || AIManager::Instance->P_In_BigCity; }

} // namespace

// The fraction is cut off: a load of 3 at 12.5 is 37.5 and pays 37.
int Garbage_CollectionSystem::Pay(float load, float cost) { return int(load * cost); }

// A negative limit is raised to 0 first, as the cast to size_t would turn it into a huge size.
void Garbage_CollectionSystem::Awake() { garbagePrefab_POOL.assign(size_t(std::max(Max_activePoints, 0)), nullptr); }

void Garbage_CollectionSystem::OnEnable() { SetUp(); }

void Garbage_CollectionSystem::SetUp() {
    if (Garbage_UI) Garbage_UI->SetActive(true);
    isCollectingGarbage = false;
    set_fill(collectingBar, 0);
    // Spawn_Garbages clears once, so later entries keep the existing piles and only show their
    // markers again.
    if (once) Spawn_Garbages();
    ShowMarkers(true);
}

void Garbage_CollectionSystem::Start_Garbage_Collection() {
    // Switching the component on can bring SetUp a second time through OnEnable; by then once is
    // cleared, so no second set of piles appears.
    SetUp();
    enabled = true;
}

void Garbage_CollectionSystem::Update() {
    if (!isCollectingGarbage) return;
    // The bar image itself holds the progress and there is no separate timer, so clearing its fill
    // starts the wait over.
    const float fill = collectingBar ? collectingBar->fillAmount : 0.f;
    const float next = std::min(1.f, fill + Time::deltaTime * kBarRate);
    set_fill(collectingBar, next);
    show_child(collectingBar, 0, true);
    if (next < 1) return;
    isCollectingGarbage = false;
    // With a full load the same bar stands for dumping, and no pile is touched.
    if (isFull) {
        Dump_Garbage();
        return;
    }
    GameObject* pile = current_Active_Garbage.get();
    // The effect is moved to the pile so that it plays where the pile stood.
    if (pile && collectParticle) collectParticle->transform()->set_position(pile->transform()->position());
    if (pile) {
        // The pile goes off but keeps its slot, which is how ReSpawn_Disabled_Garbages recognises
        // it. Its models are hidden too, so that the next respawn shows only the one it draws.
        pile->SetActive(false);
        ShowModel(*pile, false);
    }
    if (collectParticle) collectParticle->Play();
    ClearBar();
    Collect_Garbage(1);
}

// The load grows by amount, but the count of active piles drops by one per call. With maxGarbage
// 10 and an amount of 1, the tenth call brings the gauge to 1 and sets isFull.
void Garbage_CollectionSystem::Collect_Garbage(float amount) {
    currentGarbage += amount;
    // A limit of zero or less shows a full gauge instead of dividing by it.
    set_fill(garbageBar, maxGarbage > 0 ? currentGarbage / maxGarbage : 1.f);
    current_activePoints -= 1;
    if (currentGarbage >= maxGarbage) {
        show_child(garbageBar, 0, true);
        show_child(garbageBar, 1, true);
        isFull = true;
        if (dumpYard) {
            // The yard is chosen when the load becomes full, by the city the player is in at that
            // moment: child 0 for the big city, child 1 otherwise.
            const int yard = player_in_big_city() ? 0 : 1;
            if (waypoint_Indicator && dumpYard->childCount() > yard) {
                // The target is set first, so the icon comes on already belonging to the yard.
                waypoint_Indicator->ChangeTarget(dumpYard->GetChild(yard));
                waypoint_Indicator->enabled = true;
                waypoint_Indicator->Enable_WayPoint_Indicator(true);
            }
            dumpYard->gameObject()->SetActive(true);
        }
    } else {
        show_child(garbageBar, 0, false);
        isFull = false;
    }
}

void Garbage_CollectionSystem::Reward_Fare_Money() {
    const int pay = Pay(currentGarbage, costPerGarbage);
    if (Player_Stats::Instance) Player_Stats::Instance->Reward_Money(pay);
    if (PopUp_Text::Instance) PopUp_Text::Instance->RewardMessagePopUp("+ " + std::to_string(pay));
}

void Garbage_CollectionSystem::Dump_Garbage() {
    // Must come before currentGarbage is cleared, because the pay is worked out from it.
    Reward_Fare_Money();
    currentGarbage = 0;
    ClearBar();
    ClearGauge();
    isFull = false;
    ++dumps_;
    HideIndicator();
    ReSpawn_Disabled_Garbages();
}

// Ends the round without pay: the load is discarded. The piles keep their places with their
// markers hidden, ready for the next SetUp.
void Garbage_CollectionSystem::ExitGarbageCollection() {
    if (Garbage_UI) Garbage_UI->SetActive(false);
    isCollectingGarbage = false;
    set_fill(collectingBar, 0);
    currentGarbage = 0;
    ClearGauge();
    isFull = false;
    HideIndicator();
    ShowMarkers(false);
    enabled = false;
}

// Breaks off the running bar only; the load and the current pile stay as they are.
void Garbage_CollectionSystem::Reset_Collecting_Garbage() {
    isCollectingGarbage = false;
    ClearBar();
}

void Garbage_CollectionSystem::Spawn_Garbages() {
    // When the limit has changed since the pool was sized, the pool is rebuilt with empty slots.
    if (garbagePrefab_POOL.size() != size_t(std::max(Max_activePoints, 0)))
        garbagePrefab_POOL.assign(size_t(std::max(Max_activePoints, 0)), nullptr);
    for (size_t i = 0; i < garbagePrefab_POOL.size(); ++i) {
        Transform* at = DrawPoint();
        // Leaves the loop rather than the method, so once is cleared even then and SetUp does not
        // try again.
        if (!at || !garbagePrefab) break;
        GameObject* pile = Instantiate(garbagePrefab, at->position(), at->rotation());
        pile->name = garbagePrefab.name + "_" + std::to_string(i);   // one name per slot, to find it by
        garbagePrefab_POOL[i] = pile;
        ShowModel(*pile, true);
        current_activePoints += 1;
    }
    once = false;
}

void Garbage_CollectionSystem::ReSpawn_Disabled_Garbages() {
    for (const auto& slot : garbagePrefab_POOL) {
        GameObject* pile = slot.get();
        // Piles still out keep their place and are not counted again.
        if (!pile || pile->activeSelf()) continue;
        Transform* at = DrawPoint();
        // The range of points is the same for the remaining slots, so when one draw finds no point
        // the others would not either.
        if (!at) return;
        // Moved and given its model while still off, so it does not show at the old place.
        pile->transform()->SetPositionAndRotation(at->position(), at->rotation());
        ShowModel(*pile, true);
        current_activePoints += 1;
        pile->SetActive(true);
    }
}

// Unlike ReSpawn_Disabled_Garbages this also moves piles that are still out, so the pool follows
// the player to the points of the present city.
void Garbage_CollectionSystem::ReSpawn_Garbages_InNew_City() {
    for (const auto& slot : garbagePrefab_POOL) {
        GameObject* pile = slot.get();
        if (!pile) continue;
        Transform* at = DrawPoint();
        if (!at) return;
        pile->transform()->SetPositionAndRotation(at->position(), at->rotation());
        current_activePoints += 1;
        pile->SetActive(true);
    }
}

// Points already on are drawn again; the draws are bounded, since a city may have fewer points off than piles
// are missing.
void Garbage_CollectionSystem::SetUp_Garbages() {
    const int missing = Max_activePoints - current_activePoints;
    // With three piles missing the budget is 3 * kDrawsPerPile draws, and a draw that hits a point
    // already on uses one up as well.
    int draws = std::max(missing, 0) * kDrawsPerPile;
    while (current_activePoints < Max_activePoints) {
        if (draws-- <= 0) {
            Log::warning("Garbage_CollectionSystem: no free pile point left for " +
                         std::to_string(Max_activePoints - current_activePoints) + " piles");
            return;
        }
        Transform* at = DrawPoint();
        if (!at) return;
        if (at->gameObject()->activeSelf()) continue;
        at->gameObject()->SetActive(true);
        if (garbagePrefab) Instantiate(garbagePrefab, at->position(), Quaternion::identity());
        current_activePoints += 1;
    }
}

// With 20 points, 12 of them in the big city, the draw is 0 to 11 there and 12 to 19 elsewhere. If
// the object has only 15 children, the second range shrinks to 12 to 14. An empty range gives
// null, which callers must test.
Transform* Garbage_CollectionSystem::DrawPoint() const {
    const int count = std::min(total_No_Of_Points, transform()->childCount());
    const bool big = player_in_big_city();
    const int from = big ? 0 : noOf_BigCity_Points;
    const int to = big ? std::min(noOf_BigCity_Points, count) : count;
    if (to <= from) return nullptr;
    return transform()->GetChild(Random::Range(from, to));
}

void Garbage_CollectionSystem::ShowModel(GameObject& pile, bool randomOne) {
    Transform* t = pile.transform();
    // Only the first children are models, at most type_Of_Garbage of them, and never more than the
    // pile has.
    const int models = std::min(type_Of_Garbage, t->childCount());
    if (!randomOne) {
        for (int i = 0; i < models; ++i) t->GetChild(i)->gameObject()->SetActive(false);
        return;
    }
    // The remainder folds the draw onto the models that exist: a draw of 4 with three models shows
    // child 1. The other models are not switched off here, so they should be hidden beforehand, as
    // Update does on collecting.
    if (models > 0) t->GetChild(Random::Range(0, type_Of_Garbage) % models)->gameObject()->SetActive(true);
}

// Empty slots and piles without a child at kMarkerChild are passed over.
void Garbage_CollectionSystem::ShowMarkers(bool on) {
    for (const auto& slot : garbagePrefab_POOL)
        if (slot && slot->transform()->childCount() > kMarkerChild)
            slot->transform()->GetChild(kMarkerChild)->gameObject()->SetActive(on);
}

void Garbage_CollectionSystem::ClearBar() {
    set_fill(collectingBar, 0);
    show_child(collectingBar, 0, false);
}

// Both children are the ones Collect_Garbage shows when the load is full.
void Garbage_CollectionSystem::ClearGauge() {
    set_fill(garbageBar, 0);
    show_child(garbageBar, 0, false);
    show_child(garbageBar, 1, false);
}

// The yard goes off together with the indicator, as Collect_Garbage shows both for a full load.
void Garbage_CollectionSystem::HideIndicator() {
    if (waypoint_Indicator) {
        waypoint_Indicator->Enable_WayPoint_Indicator(false);
        waypoint_Indicator->enabled = false;
    }
    if (dumpYard) dumpYard->gameObject()->SetActive(false);
}

void Garbage_CollectionSystem::reflect(Reflect& r) {
    r.field("maxGarbage", maxGarbage);
    r.field("currentGarbage", currentGarbage);
    r.field("garbageBar", garbageBar);
    r.field("collectingBar", collectingBar);
    r.field("isFull", isFull);
    // Exposed through a getter, so dumpCount reports the number of dumps without binding the field
    // itself.
    r.property("dumpCount", [this] { return dumps_; });
    r.field("isCollectingGarbage", isCollectingGarbage);
    r.field("current_Active_Garbage", current_Active_Garbage);
    r.field("Garbage_UI", Garbage_UI);
    r.field("waypoint_Indicator", waypoint_Indicator);
    r.field("dumpYard", dumpYard);
    r.field("costPerGarbage", costPerGarbage);
    r.field("collectParticle", collectParticle);
    r.field("total_No_Of_Points", total_No_Of_Points);
    r.field("noOf_BigCity_Points", noOf_BigCity_Points);
    r.field("Max_activePoints", Max_activePoints);
    r.field("current_activePoints", current_activePoints);
    r.field("type_Of_Garbage", type_Of_Garbage);
    r.field("once", once);
    r.method("Start_Garbage_Collection", &Garbage_CollectionSystem::Start_Garbage_Collection);
    r.method("ExitGarbageCollection", &Garbage_CollectionSystem::ExitGarbageCollection);
    r.method("Collect_Garbage", &Garbage_CollectionSystem::Collect_Garbage);
    r.method("Dump_Garbage", &Garbage_CollectionSystem::Dump_Garbage);
    r.method("Reward_Fare_Money", &Garbage_CollectionSystem::Reward_Fare_Money);
    r.method("Reset_Collecting_Garbage", &Garbage_CollectionSystem::Reset_Collecting_Garbage);
    r.method("Spawn_Garbages", &Garbage_CollectionSystem::Spawn_Garbages);
    r.method("ReSpawn_Disabled_Garbages", &Garbage_CollectionSystem::ReSpawn_Disabled_Garbages);
    r.method("ReSpawn_Garbages_InNew_City", &Garbage_CollectionSystem::ReSpawn_Garbages_InNew_City);
    r.method("SetUp_Garbages", &Garbage_CollectionSystem::SetUp_Garbages);
}
