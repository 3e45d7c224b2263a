#pragma once
// Where the game finds its ad network: the built-in simulated one unless a test or platform puts another in.
#include "engine/ads/AdService.h"
#include "engine/ads/SimulatedAdNetwork.h"

namespace engine {

class Ads {
public:
    // The ad network in use; an AdKitInitializer makes it the ad kit's interstitial instance.
    static AdService* service();
    // The built-in network, whether in use or not.
    static SimulatedAdNetwork& simulated();
    // Puts another network in (the caller keeps it alive while in use); null goes back to the built-in one.
    static void use(AdService* other);

    // Shorthands for the interstitial calls of the ad kit.
    static void loadInterstitial() { service()->LoadInterstitial(); }
    static void showInterstitial(bool immediately) { service()->ShowInterstitial(immediately); }
};

} // namespace engine
