#pragma once
// The revive screen: a real-time countdown while the game stands still, with a paid and an advertised revive.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Player_Health;

class Revive : public engine::Component {
public:
    engine::Ref<Player_Health> player_Health;
    engine::Ref<engine::Image> timerIMG;
    engine::Ref<engine::Text> timerText;
    float timeToRevive = 4;
    float timer = 4;

    void OnEnable() override;
    // An offer taken away with its scene (the fade to the menu or a restart ran on) gives the game its time back,
    // or the next scene would stand still.
    void OnDisable() override;
    void Update() override;

    void Pay_To_Revive(int amount);
    void Watch_Ad_To_Revive();

    void reflect(engine::Reflect& r) override;

private:
    void ShowTimer();
};
