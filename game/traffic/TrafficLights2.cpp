/*
 * Runs a junction's lights as a counted state machine: a repeating one-second tick raises
 * countTime, and once the current step has lasted long enough the tick rewrites status, updates
 * the four heads and resets the count. The codes go 31, 21, 14, 13, 12, 41 and back to 31, so
 * status alone remembers whose turn comes next. A head that is unset is skipped.
 */
#include "game/traffic/TrafficLights2.h"

#include <string>

#include "engine/core/Random.h"

using namespace engine;

namespace {

// The first phase: north-south green (31) four times in seven, else east-west green (13).
int first_code() { return Random::Range(1, 8) > 3 ? 31 : 13; }

void show_head(const Ref<TrafficLight>& head, int digit) {
    if (head) head->SetStatus(std::to_string(digit));
}

} // namespace

void TrafficLights2::Start() {
    countTime = 0;
    step = 0;
    status = first_code();
    EnabledObjects();
    // Neighbouring junctions run out of step.
    invoke_repeating("TrafficLightTurn", float(Random::Range(0, 4)), kTick, [this] { TrafficLightTurn(); });
}

void TrafficLights2::Show(int code) {
    show_head(trafficLight_N, code / 10);
    show_head(trafficLight_S, code / 10);
    show_head(trafficLight_E, code % 10);
    show_head(trafficLight_W, code % 10);
}

void TrafficLights2::EnabledObjects() { Show(status); }

void TrafficLights2::TrafficLightTurn() {
    countTime += 1;
    switch (step) {
    case 0:
        // The test is <=, so green changes on the 17th tick, while the < tests below change yellow
        // on the 5th and the pedestrian step on the 7th: 29 ticks per half cycle.
        if (countTime <= kGreenTicks) return;
        if (status == 13) status = 12;
        else if (status == 31) status = 21;
        Show(status);
        break;
    case 1:
        if (countTime < kYellowTicks) return;
        // 41 and 14 are stored but not shown in this step: the heads get 44 while status keeps the
        // axis that drives next.
        if (status == 12) status = 41;
        else if (status == 21) status = 14;
        Show(44);  // every approach stopped while people cross
        break;
    default:
        if (countTime < kPedestrianTicks) return;
        if (status == 14) status = 13;
        else if (status == 41) status = 31;
        Show(status);
        break;
    }
    countTime = 0;
    step = (step + 1) % 3;
}

void TrafficLights2::reflect(Reflect& r) {
    r.field("countTime", countTime);
    r.field("step", step);
    r.field("status", status);
    r.field("trafficLight_N", trafficLight_N);
    r.field("trafficLight_S", trafficLight_S);
    r.field("trafficLight_E", trafficLight_E);
    r.field("trafficLight_W", trafficLight_W);
    r.method("TrafficLightTurn", &TrafficLights2::TrafficLightTurn);
    r.method("EnabledObjects", &TrafficLights2::EnabledObjects);
}
