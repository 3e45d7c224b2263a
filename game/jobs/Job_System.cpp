/*
 * Supplies the steps the service jobs have in common: a delayed offer, a fade that carries an
 * action, the scene unload, the pay and the handling of route points. An offer handle, a job
 * number and a fading flag are the only state, and the job number decides whether a fade's action
 * still applies when black is reached. UI and manager singletons are tested before use, so an
 * absent one skips its part of a step.
 */
#include "game/jobs/Job_System.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/SceneLoader.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/population/AIManager.h"

using namespace engine;

// Takes the first match in world order, passing over objects and components already being
// destroyed. The raw pointer owns nothing, so look it up again for each use rather than keeping
// it.
Component* Job_System::Find_Loaded(const char* typeName) {
    for (const auto& obj : World::get().objects()) {
        if (!obj || obj->destroying()) continue;
        for (const auto& c : obj->components())
            if (!c->destroying() && c->type_name() == typeName) return c.get();
    }
    return nullptr;
}

bool Job_System::Contract_Running() {
    Component* board = Find_Loaded("Mission_System");
    if (!board) return false;
    // The flag is read through the board's reflected fields, so renaming it there makes this
    // return false instead of failing to compile. A value that does not convert to bool also reads
    // as not running.
    ReflectFinder f("missionStarted");
    f.walk(*board);
    bool started = false;
    return f.found && value_to_bool(f.found->get(), started) && started;
}

void Job_System::Contract_Completed() {
    if (Component* board = Find_Loaded("Mission_System")) call_method(*board->gameObject(), "Mission_Completed");
}

void Job_System::Begin_Offer(const std::string& line) {
    Stop_Offer();
    // Offer waits at least 1 s before it clears offer_, so the handle stored here cannot overwrite
    // that reset.
    offer_ = start_sequence(Offer(line));
}

void Job_System::Stop_Offer() {
    if (offer_ >= 0) stop_sequence(offer_);
    offer_ = -1;
}

Sequence Job_System::Offer(std::string line) {
    if (PopUp_Text::Instance) PopUp_Text::Instance->RewardMessagePopUp(line);
    co_await Wait::seconds(Random::Range(kOfferWaitMin, kOfferWaitMax));
    // Cleared once the wait is over, so a later Stop_Offer does not try to stop a sequence that
    // has already passed its wait.
    offer_ = -1;
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->Accept_Button) ai->Accept_Button->SetActive(true);
}

// Remembers the job number at the start and compares it at black. A fade begun in job 3 and
// followed by Next_Job finds 4, so atBlack is skipped. With no SceneLoader the action runs at
// once, before this returns true.
bool Job_System::Fade_Job(std::function<void()> atBlack) {
    if (fading_) return false;
    fading_ = true;
    const int job = job_;
    auto guarded = [this, job, atBlack = std::move(atBlack)] {
        // Cleared before the comparison, so a dropped job does not block later fades.
        fading_ = false;
        if (job == job_) atBlack();
    };
    if (SceneLoader* loader = SceneLoader::Instance.get())
        start_sequence(loader->Fade_In_Out_Canvas(kFadeDuration, guarded, nullptr));
    else
        guarded();
    return true;
}

// With no AIManager the delay is 0. The invoke name must stay the same as the one in
// Cancel_Unload, or re-entry would no longer stop the unload.
void Job_System::Schedule_Unload() {
    const float delay = AIManager::Instance ? AIManager::Instance->timeToUnload_Service : 0;
    invoke("UnloadService", delay, [this] { UnloadService(); });
}

void Job_System::Cancel_Unload() { cancel_invoke("UnloadService"); }

void Job_System::Unload_Scene(const std::string& name) {
    if (SceneManager::IsLoaded(name)) SceneManager::UnloadSceneAsync(name);
}

void Job_System::Pay(int amount) {
    if (Player_Stats::Instance) Player_Stats::Instance->Reward_Money(amount);
    if (PopUp_Text::Instance) PopUp_Text::Instance->RewardMessagePopUp("+ " + std::to_string(amount));
}

// point must not be null, while indicator and marker may be. target is a reference, so the
// caller's own field is updated.
void Job_System::Show_Point(Waypoint_Indicator* indicator, Transform* marker, Ref<Transform>& target, Transform* point) {
    target = point;
    if (indicator) {
        indicator->ChangeTarget(point);
        indicator->enabled = true;
        indicator->Enable_WayPoint_Indicator(true);
    }
    point->gameObject()->SetActive(true);
    if (marker) {
        marker->set_position(point->position());
        marker->gameObject()->SetActive(true);
    }
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->Cancel_Button) ai->Cancel_Button->SetActive(true);
}

void Job_System::Move_Point(Waypoint_Indicator* indicator, Transform* marker, Ref<Transform>& target, Transform* next) {
    // The old point is switched off before target is overwritten, because target is the only
    // record of it here. If next is the same point, it ends up active again.
    if (target) target->gameObject()->SetActive(false);
    target = next;
    if (indicator) indicator->ChangeTarget(next);
    next->gameObject()->SetActive(true);
    if (marker) marker->set_position(next->position());
    if (AIManager::Instance) AIManager::Instance->Disable_All_ServiceButtons();
}

void Job_System::Hide_Point(Waypoint_Indicator* indicator, Transform* marker, Transform* target) {
    if (indicator) {
        indicator->Enable_WayPoint_Indicator(false);
        indicator->enabled = false;
    }
    if (target) target->gameObject()->SetActive(false);
    if (marker) marker->gameObject()->SetActive(false);
    if (AIManager::Instance) AIManager::Instance->Disable_All_ServiceButtons();
}

void Job_System::Point_Contact(bool inside, bool atDestination) {
    AIManager* ai = AIManager::Instance.get();
    if (!ai) return;
    if (inside) {
        const Ref<GameObject>& b = atDestination ? ai->End_Button : ai->Start_Button;
        if (b) b->SetActive(true);
        return;
    }
    // Leaving ignores atDestination: the job may have moved on since the contact began, and the
    // button shown then must still go away.
    if (ai->End_Button) ai->End_Button->SetActive(false);
    if (ai->Start_Button) ai->Start_Button->SetActive(false);
}
