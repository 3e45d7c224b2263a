#pragma once
// A street for the job tests: the HUD's job buttons, pop-up lines, the curtain, the target indicator, the
// player's stats and the registry's unload delay; helpers to read the buttons and lines and to wait out the
// offer and the fades.
#include <functional>
#include <string>

#include "NpcTestScene.h"
#include "content/TaxiJob.h"
#include "content/UiBuild.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/frame/SceneLoader.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/jobs/Job_System.h"

struct JobTestScene : NpcTestScene {
    static constexpr float kFrame = 1.f / 60.f;
    static int frames_for(float seconds) { return int(seconds / kFrame) + 2; }

    engine::GameObject* hud = nullptr;
    engine::CanvasGroup* curtain = nullptr;

    void SetUp() override {
        NpcTestScene::SetUp();
        engine::SaveFile::reload();
        engine::SceneManager::ClearRegistry();
        PopUp_Text::Instance = nullptr;
        Player_Stats::Instance = nullptr;
        SceneLoader::Instance = nullptr;
    }

    // The street with the job frame's HUD and services; `vehicles` adds the job vehicles.
    void make_job_street(const std::function<void()>& vehicles) {
        make(300, [this, vehicles] {
            using namespace engine;
            hud = content::make_canvas("HUD", 10);
            content::build_job_buttons(hud);
            auto* popup = GameObject::Create("PopUp_Text", hud->transform())->AddComponent<PopUp_Text>();
            popup->rewardText = content::make_text("Reward", hud->transform(), "");
            popup->warningText = content::make_text("Warning", hud->transform(), "");
            GameObject* loader = content::make_canvas("SceneLoader", 100);
            loader->AddComponent<SceneLoader>()->canvasGroup = curtain = loader->AddComponent<CanvasGroup>();
            curtain->alpha = 0;
            curtain->blocksRaycasts = false;
            auto* wi = GameObject::Create("Waypoint_Indicator")->AddComponent<Waypoint_Indicator>();
            wi->player = player->transform();
            ai->waypoint_Indicator = wi;
            ai->timeToUnload_Service = 10;
            player->AddComponent<Player_Stats>();
            vehicles();
        });
    }

    bool visible(const engine::Ref<engine::GameObject>& b) const { return b && b->activeSelf(); }
    std::string caption(const engine::Ref<engine::GameObject>& b) const {
        return b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text;
    }
    std::string reward() const { return PopUp_Text::Instance->rewardText->text; }
    std::string warning() const { return PopUp_Text::Instance->warningText->text; }
    void wait_offer() { frames(frames_for(Job_System::kOfferWaitMax)); }
    void fade_to_black() { frames(frames_for(Job_System::kFadeDuration)); }
};
