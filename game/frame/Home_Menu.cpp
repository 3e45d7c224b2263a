/*
 * On loading it readies the preferences and the stored money, then starts the curtain fade and
 * shows the balance; from then on it reacts to button calls and the Escape key. The shop and the
 * settings go through SceneLoader fades and do nothing without its instance, while the other scene
 * calls bypass it. The balance lives in the save file and not in a member, so a reward loads it,
 * adds to it and writes it back.
 */
#include "game/frame/Home_Menu.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/math/Mathf.h"
#include "game/frame/SavedMoney.h"
#include "game/frame/SceneCalls.h"
#include "game/frame/SceneLoader.h"

using namespace engine;

namespace {
constexpr int kShopScene = 1;
constexpr int kSettingsScene = 2;
constexpr size_t kLogsShown = 20;
} // namespace

void Home_Menu::Awake() {
    // The "data" preference marks prepared storage. While it is missing or 0 the save file is
    // deleted and the mark set; later runs that find the mark keep their save.
    if (Prefs::GetInt("data", 0) <= 0) {
        SaveFile::DeleteFile();
        Prefs::SetInt("data", 1);
    }
    // This has to follow the deletion above, or the starting money would be wiped with the old
    // save. A stored balance, even one of 0, is not replaced.
    if (!SaveFile::KeyExists("money")) saved_money::Save(0, defaultMoney, "starting money");
    Audio::SetMasterVolume(Prefs::GetFloat("volume", 1));
    Log::set_enabled(false);
}

void Home_Menu::Start() {
    // The consent screen comes up on every start until Accept_GDPR has stored a 1.
    if (Prefs::GetInt("GDPR", 0) <= 0 && GDPR_Screen) GDPR_Screen->SetActive(true);
    if (SceneLoader::Instance) start_sequence(SceneLoader::Instance->FadeOutCanvas(SceneLoader::fadeDuration));
    int money = 0;
    if (SaveFile::Load("money", money) && moneyText) moneyText->text = std::to_string(money);
}

void Home_Menu::Update() {
    if (Input::GetKeyDown("Escape")) Exit();
}

void Home_Menu::LoadGameScene(int index) { SceneManager::LoadSceneAsync(index, LoadSceneMode::Single); }

void Home_Menu::Load_Unload_Shop(bool load) {
    SceneLoader* loader = SceneLoader::Instance.get();
    if (!loader) return;
    start_sequence(load ? loader->LoadScene_FadeInOut(kShopScene, LoadSceneMode::Additive, home_UI, SceneLoader::fadeDuration)
                        : loader->UnLoadScene_FadeInOut(kShopScene, home_UI, SceneLoader::fadeDuration));
}

void Home_Menu::Load_Unload_Settings(bool load) {
    SceneLoader* loader = SceneLoader::Instance.get();
    if (!loader) return;
    // No canvas is handed to the loader here, whereas the shop passes home_UI.
    start_sequence(load ? loader->LoadScene_FadeInOut(kSettingsScene, LoadSceneMode::Additive, nullptr,
                                                      SceneLoader::fadeDuration)
                        : loader->UnLoadScene_FadeInOut(kSettingsScene, nullptr, SceneLoader::fadeDuration));
}

void Home_Menu::Load_Scene(int index) { SceneCalls::Load_Scene(index); }
void Home_Menu::Load_AdditveScene(int index) { SceneCalls::Load_AdditveScene(index); }
void Home_Menu::UnLoad_AdditveScene(int index) { SceneCalls::UnLoad_AdditveScene(index); }
void Home_Menu::Open_URL(std::string url) { SceneCalls::Open_URL(url); }

void Home_Menu::FadeInOut_Text(Ref<CanvasGroup> banner) {
    if (SceneLoader::Instance) start_sequence(SceneLoader::Instance->Fade_InOut_Text(banner, 1.5f));
}

void Home_Menu::Accept_GDPR() { Prefs::SetInt("GDPR", 1); }

void Home_Menu::Play_AudioClip(ClipPtr clip) {
    if (UI_SFX_source) UI_SFX_source->PlayOneShot(clip, 1);
}

void Home_Menu::PlayButtonClick_1() {
    if (UI_SFX_source) UI_SFX_source->PlayOneShot(click_1, clickVolume);
}

void Home_Menu::PlayButtonClick_2() {
    if (UI_SFX_source) UI_SFX_source->PlayOneShot(click_2, clickVolume);
}

void Home_Menu::Give_Reward_Money() {
    if (button_Disable_Timer) button_Disable_Timer->EnableButtonTimer();
    int money = defaultMoney;
    SaveFile::Load("money", money);
    int before = money;
    // Saturated addition stops at the int limit instead of overflowing. With 1000 stored and a
    // reward of 25000, the balance shown and saved is 26000.
    money = Mathf::AddSaturated(money, rewardAD_Money);
    if (moneyText) moneyText->text = std::to_string(money);
    saved_money::Save(before, money, "advertisement reward");
    PlayButtonClick_2();
    PopUp_Text("Reward +" + std::to_string(rewardAD_Money));
}

void Home_Menu::PopUp_Text(std::string text) {
    if (!popText) return;
    popText->text = std::move(text);
    // The text is set before the object is switched on; nothing in this class switches it off
    // again.
    popText->gameObject()->SetActive(true);
}

void Home_Menu::Open_Logs(bool L) {
    (L ? count_L : count_R)++;
    // Six taps on each side are needed: counts of 6 and 5 still return here. Once past the
    // threshold, each further tap rebuilds the text with the latest lines.
    if (count_L <= kLogsTapThreshold || count_R <= kLogsTapThreshold || !Logs) return;
    Logs->SetActive(true);
    if (!logsText) return;
    const auto& lines = Log::lines();
    std::string shown;
    // Subtracting the smaller of the two sizes keeps the unsigned index from wrapping below zero:
    // 50 lines start at index 30, 7 lines at index 0.
    for (size_t i = lines.size() - std::min(lines.size(), kLogsShown); i < lines.size(); ++i)
        shown += lines[i].text + "\n";
    logsText->text = shown;
}

// Only the counters are cleared; a log panel that is already open stays open.
void Home_Menu::Reset_Logs_Count() { count_L = count_R = 0; }

void Home_Menu::Exit() { App::get().request_quit(); }
