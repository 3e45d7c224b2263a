#pragma once
// The game scene's HUD: on-foot and vehicle panels, the vehicle gauges, the pause panel and its buttons.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/vehicles/AIVehicle.h"

class GameUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> Player_UI;
    engine::Ref<engine::Canvas> Main_UI;
    engine::Ref<engine::GameObject> Pause_UI;
    engine::Ref<engine::GameObject> Vehicle_UI;
    engine::Ref<engine::GameObject> nitro_Button;
    engine::Ref<engine::GameObject> nitro_Bar;
    engine::Ref<engine::Image> barShiftGUI;
    engine::Ref<engine::Image> tachometerNeedle;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> gearText;
    int gear = 0;
    float thisAngle = -150;
    engine::Ref<AIVehicle> AIVehicleComponent;

    void Update() override;
    // Taken away with its scene while paused (the back key during the fade of Menu or Restart): the time comes
    // back, or the next scene would stand still.
    void OnDisable() override;

    void ShowPlayer_UI(bool value);
    // An absent vehicle leaves the nitro controls as they are.
    void ShowVehicle_UI(bool value, AIVehicle* aIVehicle);
    void PauseGame(int value);
    void LoadMenu();
    void RestartGame();
    void Load_Unload_Settings(bool load);
    void Quit_Game();

    // The needle's angle for an engine speed: 0 rpm at -175 degrees, the stop at 90.
    static float NeedleAngle(float motorRPM);

    void reflect(engine::Reflect& r) override;

private:
    void UpdateGauges();
};
