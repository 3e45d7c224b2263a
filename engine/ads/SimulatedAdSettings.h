#pragma once
// How the built-in simulated ad network behaves: the units it serves, its delays, and the failures to act out.
#include <string>

#include "engine/core/Reflect.h"

namespace engine {

struct SimulatedAdSettings {
    std::string rewardedUnitId = "sim-rewarded";          // loads for any other id fail
    std::string interstitialUnitId = "sim-interstitial";
    float initSeconds = 0.1f;
    float loadSeconds = 0.5f;
    float rewardedSeconds = 5;       // the countdown before the reward
    float interstitialSeconds = 3;
    float interstitialPacingSeconds = 60;   // least time between interstitials unless shown at once
    bool failLoad = false;           // loads end with "No fill"
    bool failShow = false;           // shows end with the failed-to-open event
    bool closeEarly = false;         // rewarded ads close half-way, without the reward
    std::string rewardType = "Reward";
    double rewardAmount = 1;

    void reflect(Reflect& r) {
        r.field("rewardedUnitId", rewardedUnitId);
        r.field("interstitialUnitId", interstitialUnitId);
        r.field("initSeconds", initSeconds);
        r.field("loadSeconds", loadSeconds);
        r.field("rewardedSeconds", rewardedSeconds);
        r.field("interstitialSeconds", interstitialSeconds);
        r.field("interstitialPacingSeconds", interstitialPacingSeconds);
        r.field("failLoad", failLoad);
        r.field("failShow", failShow);
        r.field("closeEarly", closeEarly);
        r.field("rewardType", rewardType);
        r.field("rewardAmount", rewardAmount);
    }
};

} // namespace engine
