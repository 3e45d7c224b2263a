#pragma once
// The five-speed box with reverse shared by the car and the motorbike: index 0 is reverse; a manual box passes
// through neutral between reverse and first. An up-shift waits 1 s before the next change, a down-shift 0.1 s.
#include <algorithm>

struct Gearbox {
    int& currentGear;
    bool& NeutralGear;
    float& shiftDelay;
    bool automatic;
    int gearCount;

    // False when the box refused (too soon, or already in top gear); the caller plays the gear sound on true.
    bool ShiftUp(float now) {
        if (now < shiftDelay || currentGear >= gearCount - 1) return false;
        if (automatic || currentGear != 0) {
            ++currentGear;
        } else if (NeutralGear) {
            NeutralGear = false;
            currentGear = 1;
        } else {
            NeutralGear = true;
        }
        shiftDelay = now + 1;
        return true;
    }
    void ShiftDown(float now) {
        if (now < shiftDelay || (currentGear == 0 && !NeutralGear)) return;
        if (automatic) {
            --currentGear;
        } else if (currentGear == 0) {
            NeutralGear = false;
        } else if (currentGear == 1) {
            currentGear = 0;
            NeutralGear = true;
        } else {
            --currentGear;
        }
        currentGear = std::max(currentGear, 0);
        shiftDelay = now + 0.1f;
    }
};
