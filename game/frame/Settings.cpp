/*
 * Moves each option between its widget, the stored preferences and the running game. Start fills
 * the widgets from the preferences; afterwards each handler stores the new value and applies it at
 * once, to the audio system or to Player_Stats when one exists. Widgets are optional throughout,
 * so the same code serves a scene that lacks some of them. Close picks its way out by what else is
 * loaded.
 */
#include "game/frame/Settings.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "game/frame/Home_Menu.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/SceneCalls.h"
#include "game/frame/SceneLoader.h"

using namespace engine;

namespace {
// Index of the scene that Close unloads; it must match the index the overlay was loaded under.
constexpr int kSettingsScene = 2;
} // namespace

float Settings::StoredSensitivity() {
    // A stored 0 reads as 0.1 and a stored 5 as 3; the preference itself is left unchanged.
    return std::clamp(Prefs::GetFloat("sensitivity", 1), kMinSensitivity, kMaxSensitivity);
}

void Settings::Start() {
    // The silent setters keep this filling from firing the change handlers, which would write the
    // values straight back and push them to the game.
    if (mainVolume_slider) mainVolume_slider->SetValueWithoutNotify(Prefs::GetFloat("volume", mainVolume));
    if (aimAssistToggle) aimAssistToggle->SetIsOnWithoutNotify(Prefs::GetInt("aim_assist", 1) == 1);
    if (sensitivity_Slider) sensitivity_Slider->SetValueWithoutNotify(StoredSensitivity());
    // This also stores the value, so a first run leaves 3 in the preferences.
    Set_Graphic(Prefs::GetInt("graphic", 3));
}

// Exactly one marker is lit for values from 0 up: 0 medium, 1 high, 2 and above ultra, so the
// default 3 lights ultra. A negative value lights none.
void Settings::Set_Graphic(int value) {
    if (medium) medium->SetActive(value == 0);
    if (high) high->SetActive(value == 1);
    if (ultra) ultra->SetActive(value >= 2);
    Prefs::SetInt("graphic", value);
}

void Settings::Set_MainVolume() {
    if (!mainVolume_slider) return;
    Audio::SetMasterVolume(mainVolume_slider->value());
    Prefs::SetFloat("volume", mainVolume_slider->value());
}

void Settings::Reset_All_Volume() {
    if (mainVolume_slider) mainVolume_slider->SetValueWithoutNotify(mainVolume);
    Prefs::SetFloat("volume", mainVolume);
    Audio::SetMasterVolume(mainVolume_slider ? mainVolume_slider->value() : mainVolume);
}

void Settings::Set_AimAssist() {
    // Without a toggle the option counts as off.
    bool on = aimAssistToggle && aimAssistToggle->isOn();
    Prefs::SetInt("aim_assist", on ? 1 : 0);
    if (Player_Stats::Instance) Player_Stats::Instance->SetAimAssist(on);
}

void Settings::push_sensitivity() {
    if (!sensitivity_Slider) return;
    Prefs::SetFloat("sensitivity", sensitivity_Slider->value());
    if (Player_Stats::Instance) Player_Stats::Instance->SetMainSensitivity(sensitivity_Slider->value());
}

void Settings::Set_Sensitivity() { push_sensitivity(); }

void Settings::Reset_Sensitivity() {
    // Set silently so that the push below is the only one; a notifying setter could run the
    // handler as well.
    if (sensitivity_Slider) sensitivity_Slider->SetValueWithoutNotify(1);
    push_sensitivity();
}

void Settings::Play_ButtonClick_1() {
    if (UI_SFX_source) UI_SFX_source->PlayOneShot(click_1, clickVolume);
}

void Settings::Load_Scene(int index) { SceneCalls::Load_Scene(index); }
void Settings::Load_AdditveScene(int index) { SceneCalls::Load_AdditveScene(index); }
void Settings::UnLoad_AdditveScene(int index) { SceneCalls::UnLoad_AdditveScene(index); }
void Settings::Open_URL(std::string url) { SceneCalls::Open_URL(url); }

void Settings::Close() {
    // The home menu is asked first, since it handles closing the overlay itself when it is loaded.
    if (Home_Menu* home = World::get().find_first<Home_Menu>()) {
        home->Load_Unload_Settings(false);
        return;
    }
    // The unload takes this scene away, so the sequence runs on the kept loader.
    SceneLoader* loader = SceneLoader::Instance.get();
    if (!loader) {
        UnLoad_AdditveScene(kSettingsScene);
        return;
    }
    GameObject* hud = GameObject::Find("HUD");
    // A null canvas is fine: the unload sequence tests it before switching it on.
    Ref<Canvas> canvas = hud ? hud->GetComponent<Canvas>() : nullptr;
    loader->start_sequence(loader->UnLoadScene_FadeInOut(kSettingsScene, canvas, SceneLoader::fadeDuration));
}
