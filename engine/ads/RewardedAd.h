#pragma once
// One loaded rewarded advertisement: shown once, then destroyed by its holder; its events come on the frame loop.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Event.h"

namespace engine {

class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    // Loaded, not destroyed, not yet shown, and no other full-screen advertisement is up.
    virtual bool CanShowAd() const = 0;
    // `onReward` runs on a later frame, only once the user has earned the reward.
    virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
    // No event or reward arrives after this.
    virtual void Destroy() = 0;
    // Which network and unit served it, for the log.
    virtual std::string GetResponseInfo() const = 0;

    Event<int64_t, std::string> OnAdPaid;   // value in micros of the currency, currency code
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;
};

} // namespace engine
