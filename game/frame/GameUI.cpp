/*
 * Each frame it copies the state of the bound vehicle into the gauges while the vehicle panel is
 * active, then looks for the pause key. ShowVehicle_UI chooses the vehicle that the gauges read.
 * Pausing goes through the global time scale and the sound manager, while scene changes run as
 * SceneLoader fade sequences started on this component. Unbound widgets and an absent loader are
 * skipped.
 */
#include "game/frame/GameUI.h"

#include <algorithm>
#include <string>

#include "engine/app/App.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "game/frame/SceneLoader.h"
#include "game/frame/SoundManager.h"

using namespace engine;

namespace {
constexpr int kMenuScene = 0;
constexpr int kSettingsScene = 2;

void set_label(Text* t, std::string s, Color c) {
    if (!t) return;
    t->text = std::move(s);
    t->color = c;
}
} // namespace

void GameUI::Update() {
    if (Vehicle_UI && Vehicle_UI->activeSelf()) UpdateGauges();
    // Under the shop or the settings the HUD is switched off: a pause panel opened there would be found still
    // showing over the running game once the overlay closes.
    const bool hudShown = !Main_UI || Main_UI->enabled;
    if (hudShown && Input::GetKeyDown("Escape")) {
        if (Pause_UI) Pause_UI->SetActive(true);
        PauseGame(0);
    }
}

void GameUI::OnDisable() {
    // Being switched off while paused leaves the time stopped; only destruction brings it back,
    // and a time scale other than 0 is kept.
    if (destroying() && Time::timeScale == 0) Time::timeScale = 1;
}

// One degree per 20 rpm: 3500 rpm gives 175 - 175 = 0. The upper stop is reached at 5300 rpm,
// since 265 - 175 = 90.
float GameUI::NeedleAngle(float motorRPM) { return std::clamp(motorRPM / 20 - 175, -180.f, 90.f); }

void GameUI::UpdateGauges() {
    AIVehicle* v = AIVehicleComponent.get();
    if (!v) return;
    gear = v->currentGear;
    // The cast drops the fraction, so 59.9 reads as 59.
    if (speedText) speedText->text = std::to_string(int(v->vehicleSpeed));

    const Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
    Text* g = gearText.get();
    if (v->automaticGear) {
        // An automatic shows a number or R only above speed 1; at or below that it reads N
        // whatever the gear. Gear 0 at speed 5 reads R.
        if (gear >= 1 && v->vehicleSpeed > 1) set_label(g, std::to_string(gear), green);
        else if (v->vehicleSpeed > 1) set_label(g, "R", red);
        else set_label(g, "N", white);
    } else {
        // A manual box has its own neutral flag, which must be tested first: without it, gear 0
        // means reverse, even at a standstill.
        if (v->neutralGear) set_label(g, "N", white);
        else if (v->currentGear != 0) set_label(g, std::to_string(v->currentGear), green);
        else set_label(g, "R", red);
    }

    thisAngle = NeedleAngle(v->motorRPM);
    if (Image* needle = tachometerNeedle.get()) {
        needle->transform()->set_rotation(Quaternion::Euler(0, 0, -thisAngle));
        // The painter turns images by their own clockwise angle: the same turn as the rotation above.
        needle->rotation = thisAngle;
    }
    if (barShiftGUI) barShiftGUI->fillAmount = v->powerShift / 100;
}

void GameUI::ShowPlayer_UI(bool value) {
    if (Player_UI) Player_UI->SetActive(value);
}

void GameUI::ShowVehicle_UI(bool value, AIVehicle* aIVehicle) {
    if (Vehicle_UI) Vehicle_UI->SetActive(value);
    // Stored before the null test, so passing no vehicle also unbinds the old one and UpdateGauges
    // returns early.
    AIVehicleComponent = aIVehicle;
    if (!aIVehicle) return;
    if (nitro_Bar) nitro_Bar->SetActive(aIVehicle->hasNitro);
    if (nitro_Button) nitro_Button->SetActive(aIVehicle->hasNitro);
}

void GameUI::PauseGame(int value) {
    // The value is the time scale itself: 0 stops time and pauses the sources, and a value other
    // than 0 lifts the sound pause.
    Time::setTimeScale(value);
    if (SoundManager::Instance) SoundManager::Instance->Pause_AudioSources(value == 0);
}

void GameUI::LoadMenu() {
    // Time is restored before the loader is looked up, so the game runs again even when there is
    // no loader.
    Time::timeScale = 1;
    if (SceneLoader* loader = SceneLoader::Instance.get())
        start_sequence(loader->LoadScene_FadeInOut(kMenuScene, LoadSceneMode::Single, nullptr, SceneLoader::fadeDuration));
}

void GameUI::RestartGame() {
    Time::timeScale = 1;
    if (SceneLoader* loader = SceneLoader::Instance.get())
        start_sequence(loader->LoadScene_FadeInOut(SceneManager::GetActiveScene().buildIndex, LoadSceneMode::Single,
                                                   nullptr, SceneLoader::fadeDuration));
}

void GameUI::Load_Unload_Settings(bool load) {
    SceneLoader* loader = SceneLoader::Instance.get();
    if (!loader) return;
    // The time scale is left alone here, so a game paused before opening the settings is still
    // paused after closing them.
    start_sequence(load ? loader->LoadScene_FadeInOut(kSettingsScene, LoadSceneMode::Additive, Main_UI,
                                                      SceneLoader::fadeDuration)
                        : loader->UnLoadScene_FadeInOut(kSettingsScene, Main_UI, SceneLoader::fadeDuration));
}

void GameUI::Quit_Game() { App::get().request_quit(); }

void GameUI::reflect(Reflect& r) {
    r.field("Player_UI", Player_UI);
    r.field("Pause_UI", Pause_UI);
    r.field("Vehicle_UI", Vehicle_UI);
    r.field("gear", gear);
    r.field("thisAngle", thisAngle);
    r.field("AIVehicleComponent", AIVehicleComponent);
    r.method("ShowPlayer_UI", &GameUI::ShowPlayer_UI);
    r.method("PauseGame", &GameUI::PauseGame);
    r.method("LoadMenu", &GameUI::LoadMenu);
    r.method("RestartGame", &GameUI::RestartGame);
    r.method("Load_Unload_Settings", &GameUI::Load_Unload_Settings);
    r.method("Quit_Game", &GameUI::Quit_Game);
}
