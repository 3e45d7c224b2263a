#pragma once
// The built-in ad network: advertisements load after a short delay and show as a full-screen overlay with a
// countdown; the settings make it fail, so every path of the game's ad code can be driven headless.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdService.h"
#include "engine/ads/DeferredCalls.h"
#include "engine/ads/SimulatedAdSettings.h"

namespace engine {

class SimulatedAdNetwork : public AdService {
public:
    // Paid events report this value, in micros of the currency.
    static constexpr int64_t kPaidMicros = 1500;
    static constexpr const char* kCurrency = "USD";

    SimulatedAdNetwork();
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    SimulatedAdSettings settings;

    void Initialize(std::function<void()> onComplete) override;
    bool initialized() const override { return initialized_; }
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request, RewardedLoadCallback done) override;
    void LoadInterstitial() override;
    void ShowInterstitial(bool immediately) override;

    enum class Showing { None, Rewarded, Interstitial };
    Showing showing() const { return show_.kind; }
    // Seconds left of the countdown on screen (0 when nothing shows).
    float secondsLeft() const { return show_.kind == Showing::None ? 0 : show_.left; }
    bool interstitialReady() const { return interstitialReady_; }
    // The player taps the advertisement on screen.
    void Click();
    // The player closes the advertisement on screen before its end: no reward.
    void Close();

    // Forgets every pending call, the advertisement on screen and the interstitial; settings stay.
    void reset();

private:
    class Ad;
    struct Show {
        Showing kind = Showing::None;
        std::weak_ptr<Ad> ad;
        std::function<void(const AdReward&)> onReward;
        bool opened = false;
        float total = 0;
        float left = 0;
    };

    void show_rewarded(const std::shared_ptr<Ad>& ad, std::function<void(const AdReward&)> onReward);
    void begin(Show s);
    void open();
    void finish(bool rewarded);
    void tick();
    AdOverlay& overlay();

    DeferredCalls calls_;
    int hook_ = 0;
    bool initialized_ = false;
    bool interstitialLoading_ = false;
    bool interstitialReady_ = false;
    float lastInterstitial_ = -1;     // real time at the end of the last interstitial
    int served_ = 0;
    Show show_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::unique_ptr<AdOverlay> overlay_;
};

} // namespace engine
