#pragma once
// The settings overlay: master volume, aim assist, look sensitivity and graphics preset, stored at once and
// pushed to a running game.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

class Settings : public engine::Component {
public:
    // A sensitivity of 0 would freeze the camera: the slider starts above it and stored values below its
    // start read as the start.
    static constexpr float kMinSensitivity = 0.1f;
    static constexpr float kMaxSensitivity = 3.0f;

    engine::Ref<engine::Slider> mainVolume_slider;
    float mainVolume = 1;
    engine::Ref<engine::AudioSource> UI_SFX_source;
    engine::ClipPtr click_1;
    float clickVolume = 1;
    engine::Ref<engine::Toggle> aimAssistToggle;
    engine::Ref<engine::Slider> sensitivity_Slider;
    engine::Ref<engine::GameObject> medium;
    engine::Ref<engine::GameObject> high;
    engine::Ref<engine::GameObject> ultra;

    // The stored "sensitivity" (default 1) within the slider's range.
    static float StoredSensitivity();

    void Start() override;

    void Set_MainVolume();
    void Reset_All_Volume();
    void Set_AimAssist();
    void Set_Sensitivity();
    void Reset_Sensitivity();
    void Set_Graphic(int value);
    void Play_ButtonClick_1();
    void Load_Scene(int index);
    void Load_AdditveScene(int index);
    void UnLoad_AdditveScene(int index);
    void Open_URL(std::string url);
    // The overlay's own close button: through the home menu when it is underneath, else behind the curtain
    // with the HUD canvas shown again.
    void Close();

    void reflect(engine::Reflect& r) override {
        r.field("mainVolume", mainVolume);
        r.field("clickVolume", clickVolume);
        r.method("Set_MainVolume", &Settings::Set_MainVolume);
        r.method("Reset_All_Volume", &Settings::Reset_All_Volume);
        r.method("Set_AimAssist", &Settings::Set_AimAssist);
        r.method("Set_Sensitivity", &Settings::Set_Sensitivity);
        r.method("Reset_Sensitivity", &Settings::Reset_Sensitivity);
        r.method("Set_Graphic", &Settings::Set_Graphic);
        r.method("Play_ButtonClick_1", &Settings::Play_ButtonClick_1);
        r.method("Load_Scene", &Settings::Load_Scene);
        r.method("Load_AdditveScene", &Settings::Load_AdditveScene);
        r.method("UnLoad_AdditveScene", &Settings::UnLoad_AdditveScene);
        r.method("Open_URL", &Settings::Open_URL);
        r.method("Close", &Settings::Close);
    }

private:
    void push_sensitivity();
};
