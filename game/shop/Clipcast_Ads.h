#pragma once
// The rewarded-advertisement service: one for the whole run, it keeps one advertisement loaded, shows it and
// announces each earned reward through Actions::Givereward.
#include <memory>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Sequence.h"

class Clipcast_Ads : public engine::Component {
public:
    static inline engine::Ref<Clipcast_Ads> Instance;

    std::shared_ptr<engine::RewardedAd> rewardedAd;
    std::string rewardedId;
    // A failed load is tried again after this many real seconds, doubled after every further failure up to
    // retryDelayMax, so a network outage does not leave the game without ads for the rest of the run.
    float retryDelay = 2;
    float retryDelayMax = 64;

    void Awake() override;
    void Start() override;

    bool CanShowAD();
    void ShowRewardedAd();
    void LoadRewardedAd();

    void reflect(engine::Reflect& r) override {
        r.field("rewardedId", rewardedId);
        r.field("retryDelay", retryDelay);
        r.field("retryDelayMax", retryDelayMax);
        r.property("hasAd", [this] { return rewardedAd != nullptr; });
        r.property("failedLoads", [this] { return failedLoads_; });
        r.property("retryPending", [this] { return retry_ != 0; });
        r.method("CanShowAD", &Clipcast_Ads::CanShowAD);
        r.method("ShowRewardedAd", &Clipcast_Ads::ShowRewardedAd);
        r.method("LoadRewardedAd", &Clipcast_Ads::LoadRewardedAd);
    }

private:
    void OnLoaded(std::shared_ptr<engine::RewardedAd> ad, const engine::AdError* error, int request);
    void RegisterEventHandlers(engine::RewardedAd& ad);
    void ScheduleRetry();
    engine::Sequence RetryAfter(float seconds);

    int request_ = 0;        // answers to older requests are dropped
    int failedLoads_ = 0;    // in a row
    engine::SequenceHandle retry_ = 0;
};
