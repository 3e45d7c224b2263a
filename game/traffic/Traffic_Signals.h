#pragma once
// A two-direction junction signal: each direction released in turn for time_Interval seconds, with a yellow
// phase between in which both are stopped.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

class Traffic_Signals : public engine::Component {
public:
    // The lamps below each head: a green and a red face for each direction, and the yellow both share.
    static constexpr int kGreen1 = 0, kRed1 = 1, kGreen2 = 2, kRed2 = 3, kYellow = 4;

    float time_Interval = 7;
    float yellow_time_Interval = 3;
    float timer = 0;
    int status = 1;  // 1: direction 2 drives (stop 1 active); 2: direction 1 drives (stop 2 active)
    bool yellow_ON = false;
    engine::Ref<engine::GameObject> Stop_1;
    engine::Ref<engine::GameObject> Stop_2;
    engine::Ref<engine::Transform> Light_1;
    engine::Ref<engine::Transform> Light_2;

    void Start() override;
    void Update() override;
    void EnableTraffic_Signals();  // shows the status

    void reflect(engine::Reflect& r) override;

private:
    void ShowYellow();
    // Lights exactly the lamps of `lit` on both heads.
    void Light(std::initializer_list<int> lit);
};
