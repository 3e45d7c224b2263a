/*
 * Holds the widgets, sounds and amounts that the menu works with, and registers its actions by
 * name so that they can be called through reflection. Awake has to run before Start, because Start
 * shows the money that Awake makes sure is stored. The tap counters are the only state that the
 * class itself changes while running.
 */
#pragma once
// The home menu: prepares stored data on the first run, shows consent and money, and carries the home buttons.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/frame/Button_Disable_Timer.h"

// The widget and source references may stay unset: the methods test them before use and skip that
// part of the work.
class Home_Menu : public engine::Component {
public:
    // Both hidden buttons need more taps than this before the log panel opens.
    static constexpr int kLogsTapThreshold = 5;

    // The balance written when the save has no money entry.
    int defaultMoney = 0;
    engine::Ref<engine::Text> moneyText;
    // Added to the stored balance by each Give_Reward_Money call and quoted in its pop-up text.
    int rewardAD_Money = 25000;
    engine::Ref<engine::Canvas> home_UI;
    engine::Ref<engine::GameObject> GDPR_Screen;
    engine::Ref<engine::AudioSource> UI_SFX_source;
    engine::ClipPtr click_1;
    engine::ClipPtr click_2;
    // Applies to the two click sounds only; Play_AudioClip plays at volume 1.
    float clickVolume = 1;
    engine::Ref<engine::Text> popText;
    // Restarted at the beginning of each reward, before the money is added.
    engine::Ref<Button_Disable_Timer> button_Disable_Timer;
    engine::Ref<engine::GameObject> Logs;
    engine::Ref<engine::Text> logsText;   // what the log panel shows: the latest log lines
    // Taps on each side, counted separately and added up until Reset_Logs_Count; they need not
    // alternate or follow each other quickly.
    int count_L = 0;
    int count_R = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadGameScene(int index);
    void Load_Unload_Shop(bool load);
    void Load_Unload_Settings(bool load);
    void Load_Scene(int index);
    void Load_AdditveScene(int index);
    void UnLoad_AdditveScene(int index);
    void Open_URL(std::string url);
    void FadeInOut_Text(engine::Ref<engine::CanvasGroup> banner);
    void Accept_GDPR();
    void Play_AudioClip(engine::ClipPtr clip);
    void PlayButtonClick_1();
    void PlayButtonClick_2();
    void Give_Reward_Money();
    void PopUp_Text(std::string text);
    // True counts towards count_L and false towards count_R.
    void Open_Logs(bool L);
    void Reset_Logs_Count();
    void Exit();

    void reflect(engine::Reflect& r) override {
        r.field("defaultMoney", defaultMoney);
        r.field("rewardAD_Money", rewardAD_Money);
        r.field("clickVolume", clickVolume);
        r.field("count_L", count_L);
        r.field("count_R", count_R);
        // The widget's text is read through a getter, which gives an empty string when the widget
        // is unset.
        r.property("moneyText", [this] { return moneyText ? moneyText->text : std::string(); });
        r.property("popText", [this] { return popText ? popText->text : std::string(); });
        // FadeInOut_Text and Play_AudioClip, which take engine objects as arguments, are not
        // registered here.
        r.method("LoadGameScene", &Home_Menu::LoadGameScene);
        r.method("Load_Unload_Shop", &Home_Menu::Load_Unload_Shop);
        r.method("Load_Unload_Settings", &Home_Menu::Load_Unload_Settings);
        r.method("Load_Scene", &Home_Menu::Load_Scene);
        r.method("Load_AdditveScene", &Home_Menu::Load_AdditveScene);
        r.method("UnLoad_AdditveScene", &Home_Menu::UnLoad_AdditveScene);
        r.method("Open_URL", &Home_Menu::Open_URL);
        r.method("Accept_GDPR", &Home_Menu::Accept_GDPR);
        r.method("PlayButtonClick_1", &Home_Menu::PlayButtonClick_1);
        r.method("PlayButtonClick_2", &Home_Menu::PlayButtonClick_2);
        r.method("Give_Reward_Money", &Home_Menu::Give_Reward_Money);
        r.method("PopUp_Text", &Home_Menu::PopUp_Text);
        r.method("Open_Logs", &Home_Menu::Open_Logs);
        r.method("Reset_Logs_Count", &Home_Menu::Reset_Logs_Count);
        r.method("Exit", &Home_Menu::Exit);
    }
};
