/*
 * Runs a junction's signal as a cycle of two-digit phase codes, advanced by a repeating tick that
 * starts after a random delay. Each phase change resets the tick count and then switches the lamp
 * sets and stop volumes to match the new code.
 */
#include "game/traffic/TrafficLights.h"

#include "engine/core/Random.h"

using namespace engine;

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

void TrafficLights::TrafficLightState::reflect(Reflect& r) {
    r.field("status", status);
    r.field("t31", t31);
    r.field("t13", t13);
    r.field("t21", t21);
    r.field("t12", t12);
    r.field("t11", t11);
    r.field("stop31", stop31);
    r.field("stop13", stop13);
}

void TrafficLights::Start() {
    countTime = 0;
    step = 0;
    // The upper bound is exclusive, so 4 to 7 out of 1 to 7 start with 31.
    tState.status = Random::Range(1, 8) > 3 ? 31 : 13;
    EnabledObjects();
    invoke_repeating("Semaforo", float(Random::Range(0, 4)), kTick, [this] { Semaforo(); });
}

void TrafficLights::EnabledObjects() {
    const int s = tState.status;
    show(tState.t12, s == 12);
    show(tState.t21, s == 21);
    show(tState.t13, s == 13);
    show(tState.t31, s == 31);
    show(tState.t11, s == 11 || s == 14 || s == 41);
    // Each stop volume is off only during its own green, so both block traffic through every
    // change phase.
    show(tState.stop13, s != 31);
    show(tState.stop31, s != 13);
}

void TrafficLights::Semaforo() { Advance(2); }

void TrafficLights::UpdateTrafficLights() { Advance(1); }

// From 13 the codes run 12, 41, 31, then 21, 14 and back to 13; each half takes 11 + 3 + 3 = 17
// ticks.
void TrafficLights::Advance(int lastStep) {
    countTime += 1;
    int& s = tState.status;
    if (step == 0) {
        if (countTime <= kGreenTicks) return;
        if (s == 13) s = 12;
        else if (s == 31) s = 21;
    } else if (step == 1) {
        if (countTime < kChangeTicks) return;
        if (s == 12) s = 41;
        else if (s == 21) s = 14;
    } else if (step == 2 && step <= lastStep) {
        if (countTime < kChangeTicks) return;
        if (s == 14) s = 13;
        else if (s == 41) s = 31;
    } else {
        // With lastStep 1, step 2 ends here, so the phase holds while countTime keeps growing.
        return;
    }
    countTime = 0;
    step = (step + 1) % 3;
    EnabledObjects();
}

void TrafficLights::reflect(Reflect& r) {
    r.field("countTime", countTime);
    r.field("step", step);
    r.field("side_1", side_1);
    r.field("side_2", side_2);
    r.field("tState", tState);
    r.method("Semaforo", &TrafficLights::Semaforo);
    r.method("UpdateTrafficLights", &TrafficLights::UpdateTrafficLights);
}
