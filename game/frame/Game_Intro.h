#pragma once
// The game scene's start-up: loads the big city, clears the curtain, plays the intro clip with the camera held,
// pans the camera to its final yaw, then shows the HUD, loads the mountain and goes away.
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

class ThirdPersonController;

class Game_Intro : public engine::Component {
public:
    // Within this many degrees short of the final yaw the pan is over.
    static constexpr float kDoneWithin = 3;

    engine::Ref<ThirdPersonController> tpc;
    float yaw = 0;
    float pitch = 0;
    float yaw_final = 0;
    float lerpSpeed = 1;
    engine::Ref<engine::GameObject> UI;
    bool animationFinished = false;
    engine::AsyncOperationPtr bigCity_1, bigCity_2;

    void Start() override;
    void Update() override;

    void reflect(engine::Reflect& r) override;

private:
    void ApplyCamera();
};
