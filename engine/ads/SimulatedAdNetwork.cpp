/*
 * Simulates an ad network on top of a queue of deferred calls and one overlay. Requests post their
 * outcome to the queue, and the per-frame tick delivers what is due and then advances the
 * countdown. A show passes through begin, which claims the single show_ slot, open, which puts up
 * the overlay a frame or more later, and finish, which empties the slot and reports the result.
 * Rewarded ads belong to their holders; the network keeps weak pointers and checks that an ad is
 * still live before sending it an event.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include <cmath>

#include "engine/ads/AdNetworkSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// One served rewarded ad. It must be owned by a shared_ptr, as LoadRewardedAd arranges, because
// Show calls shared_from_this. Destroy only sets a flag: the network notices it at the next event
// or tick.
class SimulatedAdNetwork::Ad : public RewardedAd, public std::enable_shared_from_this<Ad> {
public:
    Ad(SimulatedAdNetwork* n, std::string unit, int serial) : network(n), unit_(std::move(unit)), serial_(serial) {}

    bool CanShowAd() const override {
        return network && !destroyed && !shown && network->show_.kind == Showing::None;
    }
    void Show(std::function<void(const AdReward&)> onReward) override {
        if (network && !destroyed) network->show_rewarded(shared_from_this(), std::move(onReward));
    }
    void Destroy() override { destroyed = true; }
    std::string GetResponseInfo() const override {
        return "Simulated ad network, unit " + unit_ + ", ad " + std::to_string(serial_);
    }

    SimulatedAdNetwork* network;   // none once the network is gone or reset
    bool shown = false;
    bool destroyed = false;

private:
    std::string unit_;
    int serial_;
};

namespace {
// The ad, if it may still receive events.
template <class A>
std::shared_ptr<A> live(const std::weak_ptr<A>& w) {
    // The returned pointer also keeps the ad alive while its handlers run, even if one of them
    // drops the holder's last reference.
    auto a = w.lock();
    return a && !a->destroyed && a->network ? a : nullptr;
}
} // namespace

SimulatedAdNetwork::SimulatedAdNetwork()
    : overlay_(std::make_unique<AdOverlay>([this] { Click(); })) {
    // Callbacks, events and the countdown are driven from this hook, so nothing is delivered
    // unless frames run.
    hook_ = World::get().add_hook(FramePhase::Input, [this] { tick(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    World::get().remove_hook(hook_);
    // Holders may keep their ads longer than the network lives; clearing the pointer turns
    // CanShowAd false and Show into a no-op.
    for (auto& w : ads_)
        if (auto a = w.lock()) a->network = nullptr;
    if (GameObject* root = overlay_->root())
        if (auto* s = root->GetComponent<AdNetworkSettings>()) s->network = nullptr;
}

AdOverlay& SimulatedAdNetwork::overlay() {
    GameObject* root = overlay_->ensure();
    // A rebuilt root comes without the settings component, so it is checked on each access and not
    // just once.
    if (!root->GetComponent<AdNetworkSettings>()) root->AddComponent<AdNetworkSettings>()->network = this;
    return *overlay_;
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    overlay();
    // A repeated call skips the start-up delay, but its callback still waits for a later frame.
    calls_.post(initialized_ ? 0 : settings.initSeconds, [this, done = std::move(onComplete)] {
        initialized_ = true;
        if (done) done();
    });
}

void SimulatedAdNetwork::LoadRewardedAd(const std::string& unitId, const AdRequest&, RewardedLoadCallback done) {
    overlay();
    // The outcome is settled when the answer arrives, so a test may change the settings in between.
    calls_.post(settings.loadSeconds, [this, unitId, done = std::move(done)] {
        if (!done) return;
        if (unitId.empty() || unitId != settings.rewardedUnitId) {
            AdError e{"Ad unit not found: '" + unitId + "'"};
            done(nullptr, &e);
        } else if (settings.failLoad) {
            AdError e{"No fill"};
            done(nullptr, &e);
        } else {
            auto ad = std::make_shared<Ad>(this, unitId, ++served_);
            // Drops entries whose ads have been released, so the list does not grow with each
            // load.
            std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
            ads_.push_back(ad);
            done(ad, nullptr);
        }
    });
}

void SimulatedAdNetwork::LoadInterstitial() {
    overlay();
    // At most one interstitial is loading or ready; further requests are ignored. A failed load
    // leaves both flags false, so it can be tried again.
    if (interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    calls_.post(settings.loadSeconds, [this] {
        interstitialLoading_ = false;
        if (settings.failLoad || settings.interstitialUnitId.empty()) {
            Log::warning("Interstitial ad failed to load: No fill");
            return;
        }
        interstitialReady_ = true;
        Log::info("Interstitial ad loaded.");
    });
}

void SimulatedAdNetwork::ShowInterstitial(bool immediately) {
    if (!interstitialReady_ || show_.kind != Showing::None) return;
    // A negative lastInterstitial_ means none has finished yet, so pacing does not apply. With a
    // pacing of 30 s and the last one ended at 100, a call at 120 returns here and the loaded ad
    // stays ready.
    if (!immediately && lastInterstitial_ >= 0 &&
        Time::realtimeSinceStartup - lastInterstitial_ < settings.interstitialPacingSeconds)
        return;
    // Used up before the failShow check, so a failed show also needs a new load.
    interstitialReady_ = false;
    if (settings.failShow) {
        Log::warning("Interstitial ad failed to show.");
        return;
    }
    Show s;
    s.kind = Showing::Interstitial;
    s.total = s.left = settings.interstitialSeconds;
    begin(std::move(s));
}

void SimulatedAdNetwork::show_rewarded(const std::shared_ptr<Ad>& ad, std::function<void(const AdReward&)> onReward) {
    std::weak_ptr<Ad> w = ad;
    // Failures are reported through the queue, never inside Show, and only if the ad is still live
    // when the call runs.
    auto fail = [this, w](std::string why) {
        calls_.post(0, [w, why] {
            if (auto a = live(w)) a->OnAdFullScreenContentFailed.invoke(AdError{why});
        });
    };
    if (ad->shown) return fail("The ad was already shown.");
    if (show_.kind != Showing::None) return fail("Another ad is on screen.");
    // Set before the failShow check: an ad that fails this way cannot be shown again, while one
    // refused because another ad is up can be.
    ad->shown = true;
    if (settings.failShow) return fail("The ad could not be shown.");
    Show s;
    s.kind = Showing::Rewarded;
    s.ad = ad;
    s.onReward = std::move(onReward);
    s.total = s.left = settings.rewardedSeconds;
    begin(std::move(s));
}

void SimulatedAdNetwork::begin(Show s) {
    overlay();
    // The slot is taken at once although the overlay opens on a later frame, so a second show in
    // between is refused.
    show_ = std::move(s);
    calls_.post(0, [this] { open(); });
}

void SimulatedAdNetwork::open() {
    if (show_.kind == Showing::None || show_.opened) return;
    show_.opened = true;
    overlay().show(show_.kind == Showing::Rewarded ? "Watch to earn your reward" : "Advertisement");
    overlay_->set_seconds_left(int(std::ceil(show_.left)));
    if (show_.kind != Showing::Rewarded) return;
    // The ad is looked up again for each event because a handler may destroy it.
    if (auto a = live(show_.ad)) a->OnAdFullScreenContentOpened.invoke();
    if (auto a = live(show_.ad)) a->OnAdImpressionRecorded.invoke();
    if (auto a = live(show_.ad)) a->OnAdPaid.invoke(kPaidMicros, kCurrency);
}

void SimulatedAdNetwork::finish(bool rewarded) {
    // The slot is emptied before any callback runs, so a handler can start another ad without this
    // one's state getting in the way. The reward comes before the closed event.
    Show s = std::move(show_);
    show_ = Show{};
    overlay_->hide();
    if (s.kind == Showing::Interstitial) {
        lastInterstitial_ = Time::realtimeSinceStartup;
        return;
    }
    if (rewarded && s.onReward && live(s.ad)) s.onReward(AdReward{settings.rewardType, settings.rewardAmount});
    if (auto a = live(s.ad)) a->OnAdFullScreenContentClosed.invoke();
}

void SimulatedAdNetwork::Click() {
    if (show_.kind != Showing::Rewarded || !show_.opened) return;
    calls_.post(0, [w = show_.ad] {
        if (auto a = live(w)) a->OnAdClicked.invoke();
    });
}

void SimulatedAdNetwork::Close() {
    if (show_.kind == Showing::None) return;
    calls_.post(0, [this] {
        // The ad may have ended between the request and this call, for example after two Close
        // calls in one frame.
        if (show_.kind != Showing::None) finish(false);
    });
}

void SimulatedAdNetwork::tick() {
    bool counting = show_.opened;   // the countdown starts on the frame after the overlay opens
    calls_.run_due();
    // The due calls may have closed the ad, or closed it and begun another that has not opened
    // yet; neither is counted down.
    if (!counting || !show_.opened) return;
    if (show_.kind == Showing::Rewarded && !live(show_.ad)) {
        // Destroyed by its holder while on screen: it just goes away.
        show_ = Show{};
        overlay_->hide();
        return;
    }
    // Unscaled time keeps the countdown going while the game's time scale is zero.
    show_.left -= Time::unscaledDeltaTime;
    overlay_->set_seconds_left(int(std::ceil(std::max(show_.left, 0.0f))));
    // With a total of 10 s, closeEarly ends a rewarded ad once 5 s or less are left, without a
    // reward. It is tested first, so it also wins when one long frame passes both limits.
    if (show_.kind == Showing::Rewarded && settings.closeEarly && show_.left <= show_.total / 2) finish(false);
    else if (show_.left <= 0) finish(true);
}

// Also cuts off ads handed out earlier: without a network they get no more events and cannot be
// shown. The serial counter is not restarted, so ad numbers in the log keep rising.
void SimulatedAdNetwork::reset() {
    calls_.clear();
    show_ = Show{};
    overlay_->hide();
    initialized_ = false;
    interstitialLoading_ = interstitialReady_ = false;
    lastInterstitial_ = -1;
    for (auto& w : ads_)
        if (auto a = w.lock()) a->network = nullptr;
    ads_.clear();
}

} // namespace engine
