#include "game/jobs/Job_System.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/SceneLoader.h"
#include "game/population/AIManager.h"

using namespace engine;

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
    offer_ = start_sequence(Offer(line));
}

void Job_System::Stop_Offer() {
    if (offer_ >= 0) stop_sequence(offer_);
    offer_ = -1;
}

Sequence Job_System::Offer(std::string line) {
    if (PopUp_Text::Instance) PopUp_Text::Instance->RewardMessagePopUp(line);
    co_await Wait::seconds(Random::Range(kOfferWaitMin, kOfferWaitMax));
    offer_ = -1;
    if (AIManager* ai = AIManager::Instance.get(); ai && ai->Accept_Button) ai->Accept_Button->SetActive(true);
}

bool Job_System::Fade_Job(std::function<void()> atBlack) {
    if (fading_) return false;
    fading_ = true;
    const int job = job_;
    auto guarded = [this, job, atBlack = std::move(atBlack)] {
        fading_ = false;
        if (job == job_) atBlack();
    };
    if (SceneLoader* loader = SceneLoader::Instance.get())
        start_sequence(loader->Fade_In_Out_Canvas(kFadeDuration, guarded, nullptr));
    else
        guarded();
    return true;
}

void Job_System::Schedule_Unload() {
    const float delay = AIManager::Instance ? AIManager::Instance->timeToUnload_Service : 0;
    invoke("UnloadService", delay, [this] { UnloadService(); });
}

void Job_System::Cancel_Unload() { cancel_invoke("UnloadService"); }

void Job_System::Unload_Scene(const std::string& name) {
    if (SceneManager::IsLoaded(name)) SceneManager::UnloadSceneAsync(name);
}
