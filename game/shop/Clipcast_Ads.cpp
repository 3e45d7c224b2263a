/*
 * Runs rewarded ads as a cycle of load, show and load again. Start initialises the ad service,
 * whose callback makes the first request; OnLoaded then either keeps the ad and hooks up its
 * events or schedules a retry. Closing a shown ad, or failing to open it, leads back to
 * LoadRewardedAd. The request number tells the current answer from outdated ones, and retry_ holds
 * the one waiting retry.
 */
#include "game/shop/Clipcast_Ads.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/Ads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/NumberFormat.h"
#include "game/shop/Actions.h"

using namespace engine;

void Clipcast_Ads::Awake() {
    // The first instance survives scene changes, so a copy arriving with a later scene removes
    // itself.
    if (Instance && Instance.get() != this) {
        Destroy(this);
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void Clipcast_Ads::Start() {
    if (Instance.get() != this) return;   // a second service, on its way out
    // The callback may come after this component is gone, so it holds a Ref and tests it rather
    // than capturing a bare pointer.
    Ads::service()->Initialize([self = Ref<Clipcast_Ads>(this)] {
        if (self) self->LoadRewardedAd();
    });
}

bool Clipcast_Ads::CanShowAD() { return rewardedAd && rewardedAd->CanShowAd(); }

void Clipcast_Ads::ShowRewardedAd() {
    if (!CanShowAD()) return;
    rewardedAd->Show([](const AdReward& reward) {
        Log::info("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " +
                  FormatNumber(reward.amount, "") + ".");
        if (!Actions::Givereward.empty()) Actions::Givereward.invoke();
    });
}

void Clipcast_Ads::LoadRewardedAd() {
    // A load started from elsewhere takes the place of the waiting retry; otherwise the retry
    // would later throw away the ad this load brings.
    if (retry_) {
        stop_sequence(retry_);
        retry_ = 0;
    }
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    Log::info("Loading the rewarded ad.");
    int request = ++request_;
    Ads::service()->LoadRewardedAd(rewardedId, AdRequest{},
                                   [self = Ref<Clipcast_Ads>(this), request](std::shared_ptr<RewardedAd> ad,
                                                                           const AdError* error) {
                                       // With no component left to own it, the delivered ad has to
                                       // be destroyed here.
                                       if (self) self->OnLoaded(std::move(ad), error, request);
                                       else if (ad) ad->Destroy();
                                   });
}

void Clipcast_Ads::OnLoaded(std::shared_ptr<RewardedAd> ad, const AdError* error, int request) {
    if (request != request_) {
        // A newer request is on its way; only its answer counts.
        if (ad) ad->Destroy();
        return;
    }
    if (!ad || error) {
        if (ad) ad->Destroy();
        Log::error("Rewarded ad failed to load an ad with error : " + (error ? error->message : std::string()));
        ScheduleRetry();
        return;
    }
    failedLoads_ = 0;
    Log::info("Rewarded ad loaded with response : " + ad->GetResponseInfo());
    rewardedAd = std::move(ad);
    RegisterEventHandlers(*rewardedAd);
}

void Clipcast_Ads::RegisterEventHandlers(RewardedAd& ad) {
    ad.OnAdPaid.add(this, [](int64_t value, std::string currency) {
        Log::info("Rewarded ad paid " + std::to_string(value) + " " + currency + ".");
    });
    ad.OnAdImpressionRecorded.add(this, [] { Log::info("Rewarded ad recorded an impression."); });
    ad.OnAdClicked.add(this, [] { Log::info("Rewarded ad was clicked."); });
    ad.OnAdFullScreenContentOpened.add(this, [] { Log::info("Rewarded ad full screen content opened."); });
    ad.OnAdFullScreenContentClosed.add(this, [this] {
        Log::info("Rewarded ad full screen content closed.");
        LoadRewardedAd();
    });
    ad.OnAdFullScreenContentFailed.add(this, [this](const AdError& error) {
        Log::error("Rewarded ad failed to open full screen content with error : " + error.message);
        LoadRewardedAd();
    });
}

void Clipcast_Ads::ScheduleRetry() {
    ++failedLoads_;
    // Doubles per failure in a row: with the default values 2, 4, 8, 16, 32, then 64 seconds from
    // the sixth on. Limiting the count to 30 keeps the power of two finite during a long outage.
    float delay = std::min(retryDelay * std::exp2(float(std::min(failedLoads_, 30) - 1)), retryDelayMax);
    retry_ = start_sequence(RetryAfter(delay));
    if (!sequence_running(retry_)) retry_ = 0;   // no delay: it has already run
}

engine::Sequence Clipcast_Ads::RetryAfter(float seconds) {
    // Real time: the shop pauses game time while it offers an advertisement.
    co_await Wait::realtime(seconds);
    // Cleared first because LoadRewardedAd stops whatever sequence retry_ names, which would be
    // this one while it is still running.
    retry_ = 0;
    LoadRewardedAd();
}
