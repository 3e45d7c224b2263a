#pragma once
// The ad kit's interstitial side as the game sees it: one initializer instance, load, and show.
namespace engine {

class InterstitialKit {
public:
    virtual ~InterstitialKit() = default;
    virtual void LoadInterstitial() = 0;
    // `immediately` shows it regardless of the kit's own pacing; nothing shows when none is ready.
    virtual void ShowInterstitial(bool immediately) = 0;

    // The kit's initializer instance: the ad service in use (engine/ads/Ads.h) unless set otherwise.
    // set_instance(nullptr) leaves the game without a kit; World::reset() restores the ad service.
    static InterstitialKit* instance();
    static void set_instance(InterstitialKit* k);
};

} // namespace engine
