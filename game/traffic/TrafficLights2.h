#pragma once
// A four-way junction's signal controller: two-digit phase codes (north-south head, east-west head) stepped
// every second through green, yellow and a pedestrian phase for each axis in turn.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "game/traffic/TrafficLight.h"

class TrafficLights2 : public engine::Component {
public:
    static constexpr float kTick = 1;
    static constexpr int kGreenTicks = 16;     // a green phase switches once past this many seconds
    static constexpr int kYellowTicks = 5;
    static constexpr int kPedestrianTicks = 7;

    float countTime = 0;
    int step = 0;  // the phase within a half cycle, 0 to 2
    int status = 0;  // the phase code
    engine::Ref<TrafficLight> trafficLight_N;
    engine::Ref<TrafficLight> trafficLight_S;
    engine::Ref<TrafficLight> trafficLight_E;
    engine::Ref<TrafficLight> trafficLight_W;

    void Start() override;
    void TrafficLightTurn();  // the 1 s tick
    void EnabledObjects();    // shows `status`

    void reflect(engine::Reflect& r) override;

private:
    void Show(int code);
};
