#pragma once
// An ad network as the game uses it: initialisation, rewarded advertisements by unit id, and interstitials.
// Every callback and event arrives on a later frame of the frame loop, never inside the call that caused it.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/ads/InterstitialKit.h"
#include "engine/ads/RewardedAd.h"

namespace engine {

class AdService : public InterstitialKit {
public:
    // Exactly one call per request: the advertisement, or none and the error.
    using RewardedLoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)>;

    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual bool initialized() const = 0;
    virtual void LoadRewardedAd(const std::string& unitId, const AdRequest& request, RewardedLoadCallback done) = 0;
};

} // namespace engine
