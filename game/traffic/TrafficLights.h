#pragma once
// The older four-way junction controller: it switches whole lamp sets and two stop volumes by phase code.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

class TrafficLights : public engine::Component {
public:
    struct TrafficLightState {
        int status = 0;  // the phase code: north-south digit, east-west digit
        engine::Ref<engine::GameObject> t31, t13, t21, t12, t11;  // the lamp set shown for each code
        engine::Ref<engine::GameObject> stop31;  // stops the east-west approaches
        engine::Ref<engine::GameObject> stop13;  // stops the north-south approaches
        void reflect(engine::Reflect& r);
    };

    static constexpr float kTick = 1;
    static constexpr int kGreenTicks = 10;  // a green phase switches once past this many seconds
    static constexpr int kChangeTicks = 3;

    float countTime = 0;
    int step = 0;
    engine::Ref<engine::GameObject> side_1;
    engine::Ref<engine::GameObject> side_2;
    TrafficLightState tState;

    void Start() override;
    void Semaforo();  // the 1 s tick
    void UpdateTrafficLights();
    void EnabledObjects();

    void reflect(engine::Reflect& r) override;

private:
    // Advances the phase table by one tick; steps past `lastStep` stand still.
    void Advance(int lastStep);
};
