#pragma once
// The ad kit's interstitial side as the game sees it: one initializer instance, load, and show.
namespace engine {

class InterstitialKit {
public:
    virtual ~InterstitialKit() = default;
    virtual void LoadInterstitial() = 0;
    // `immediately` shows it regardless of the kit's own pacing; nothing shows when none is ready.
    virtual void ShowInterstitial(bool immediately) = 0;

    // The kit's initializer instance; none until an ad kit initializer registers one (AdKitInitializer.h),
    // and none again in a fresh world.
    static InterstitialKit* instance();
    static void set_instance(InterstitialKit* k);
};

} // namespace engine
