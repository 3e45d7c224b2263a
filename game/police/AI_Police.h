#pragma once
// A police officer, seated in a car or on foot: it widens the pedestrian cap for its lifetime, turns hostile on
// foot, climbs out of its car when told, and removes itself once the wanted level is over.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

class AI_Police : public engine::Component {
public:
    static constexpr float kJumpSpeed = 1;      // toward the jump point, units a second
    static constexpr float kWalkOutSpeed = 3;   // then toward the out point
    static constexpr float kWalkOutAfter = 0.3f;   // normalized time of the get-out animation

    engine::Ref<engine::Animator> Anim;   // only for seated officers
    engine::Ref<engine::Transform> out_Point, jump_Point;
    bool gettingOut = false;
    float getOutType = 0;
    engine::Ref<engine::Transform> player;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void Sit_Inside_Car();
    void StartGettingOut();
    // The end of the get-out animation: the officer leaves the car as a gunman on foot.
    void TriggerPolice();

    void reflect(engine::Reflect& r) override;

private:
    void Uncount();
    bool counted_ = false;
};
