// The simulated ad network: deferred delivery, loads by unit id, the rewarded show and its failures,
// interstitial pacing, and the overlay it puts over the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdKitInitializer.h"
#include "engine/ads/AdNetworkSettings.h"
#include "engine/ads/Ads.h"
#include "engine/ads/DeferredCalls.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

// Seconds per frame, so 10 frames make one second and the 5 s countdown takes about 50.
constexpr float kFrame = 0.1f;

void frames(int n) {
    for (int i = 0; i < n; ++i) World::get().frame(kFrame);
}

// Frames until `done`, at most `limit`; the number run, or -1.
int frames_until(const std::function<bool()>& done, int limit = 400) {
    // The frame runs before the check, so a condition that already holds still costs one frame and
    // the result is at least 1. The default limit of 400 frames is 40 s.
    for (int i = 1; i <= limit; ++i) {
        World::get().frame(kFrame);
        if (done()) return i;
    }
    // Callers test the result with EXPECT_GT(..., 0), so running out of frames fails the test
    // instead of hanging it.
    return -1;
}

// The network is one shared object that outlives a test, so SetUp resets the world, which also
// puts its settings back to their defaults. Callbacks of different kinds write into the single
// events list, so a test can compare the order between them as well as their number.
struct AdNetworkTest : ::testing::Test {
    SimulatedAdNetwork& net = Ads::simulated();
    std::vector<std::string> events;

    void SetUp() override { World::reset(); }

    // Turns the deferred load into a plain call by running frames until the answer comes. The
    // callback writes to locals by reference, hence the wait before returning. A failed load
    // returns null and leaves "error:" plus the message in events, so callers assert on the
    // pointer first.
    std::shared_ptr<RewardedAd> load(const std::string& unit = "sim-rewarded") {
        std::shared_ptr<RewardedAd> got;
        bool answered = false;
        net.LoadRewardedAd(unit, AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, const AdError* e) {
            answered = true;
            got = ad;
            if (e) events.push_back("error:" + e->message);
        });
        EXPECT_GT(frames_until([&] { return answered; }), 0);
        return got;
    }

    // Each callback becomes one string, with its data joined on: a value of 1500 and the currency
    // USD give "paid:1500USD". The handlers capture the fixture, not the ad.
    void listen(RewardedAd& ad) {
        ad.OnAdPaid.add([this](int64_t v, std::string c) { events.push_back("paid:" + std::to_string(v) + c); });
        ad.OnAdImpressionRecorded.add([this] { events.push_back("impression"); });
        ad.OnAdClicked.add([this] { events.push_back("clicked"); });
        ad.OnAdFullScreenContentOpened.add([this] { events.push_back("opened"); });
        ad.OnAdFullScreenContentClosed.add([this] { events.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.add([this](const AdError& e) { events.push_back("failed:" + e.message); });
    }

    // Records only the reward's type, so these tests do not check its amount.
    std::function<void(const AdReward&)> rewardRecorder() {
        return [this](const AdReward& r) { events.push_back("reward:" + r.type); };
    }

    // Looks through the whole list, not just the last entry, so it stays true once an ad has
    // ended. Clear events before waiting for another show. The rfind call with position 0 is a
    // prefix test that accepts whatever message follows "failed:".
    bool closedOrFailed() const {
        for (auto& e : events)
            if (e == "closed" || e.rfind("failed:", 0) == 0) return true;
        return false;
    }
};

// The queue is a local one that the test drains by hand after each frame. With 0.1 s frames the
// 0.25 s call is not due at 0.1 or 0.2 and runs at 0.3, after call 4, although it was posted
// before calls 3 and 4.
TEST(DeferredCalls, RunOnLaterFramesAfterTheirRealDelayInOrder) {
    World::reset();
    DeferredCalls q;
    std::vector<int> ran;
    q.post(0, [&] { ran.push_back(1); });
    q.post(0.25f, [&] { ran.push_back(2); });
    q.post(0, [&] {
        ran.push_back(3);
        q.post(0, [&] { ran.push_back(4); });   // posted while running: a later frame
    });
    // Even a delay of 0 has to wait for a new frame, so draining here runs nothing.
    q.run_due();
    EXPECT_TRUE(ran.empty()) << "never in the frame it was posted in";
    Time::timeScale = 0;   // real time still runs
    World::get().frame(kFrame);
    q.run_due();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    World::get().frame(kFrame);
    q.run_due();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
    World::get().frame(kFrame);
    q.run_due();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4, 2}));
    EXPECT_TRUE(q.empty());
}

TEST_F(AdNetworkTest, InitialisesOnALaterFrame) {
    bool done = false;
    net.Initialize([&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_GT(frames_until([&] { return done; }), 0);
    EXPECT_TRUE(net.initialized());
}

// A load gives exactly one answer, either an ad or an error, and the answer comes after the call
// has returned.
TEST_F(AdNetworkTest, LoadAnswersOnceOnALaterFrameByUnitAndSettings) {
    struct Case {
        const char* unit;
        bool failLoad;
        bool loads;
        const char* error;
    };
    const Case cases[] = {
        {"sim-rewarded", false, true, ""},
        {"sim-rewarded", true, false, "error:No fill"},
        {"", false, false, "error:Ad unit not found: ''"},
        {"other-unit", false, false, "error:Ad unit not found: 'other-unit'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        World::reset();
        events.clear();
        // Set after World::reset, which would otherwise put the default back.
        net.settings.failLoad = c.failLoad;
        int answers = 0;
        std::shared_ptr<RewardedAd> got;
        net.LoadRewardedAd(c.unit, AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, const AdError* e) {
            ++answers;
            got = ad;
            if (e) events.push_back(std::string("error:") + e->message);
        });
        EXPECT_EQ(answers, 0) << "never inside the call";
        // Runs a fixed 2 s rather than stopping at the first answer, so a second answer would be
        // caught too.
        frames(20);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(got != nullptr, c.loads);
        if (c.loads) {
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(got->CanShowAd());
            EXPECT_NE(got->GetResponseInfo().find("sim-rewarded"), std::string::npos);
        } else {
            EXPECT_EQ(events, (std::vector<std::string>{c.error}));
        }
    }
}

TEST_F(AdNetworkTest, ShowPutsTheOverlayUpCountsDownThenRewardsAndCloses) {
    auto ad = load();
    ASSERT_TRUE(ad);
    listen(*ad);
    ad->Show(rewardRecorder());
    EXPECT_TRUE(events.empty()) << "never inside the call";
    // The ad is used up as soon as Show is called, before anything is on screen.
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";

    frames(1);
    // The first frame delivers all three at once, and this order is part of what callers see.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid:1500USD"}));
    EXPECT_EQ(net.showing(), SimulatedAdNetwork::Showing::Rewarded);
    GameObject* overlay = GameObject::Find("Ad Overlay");
    ASSERT_NE(overlay, nullptr);
    auto* canvas = overlay->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->sortingOrder, AdOverlay::kSortingOrder);
    EXPECT_EQ(overlay->transform()->Find("Countdown")->gameObject()->GetComponent<Text>()->text, "Closes in 5");
    // Drawn last, the backdrop over the whole screen.
    std::vector<UiDrawItem> drawn = UiDrawList::Build();
    ASSERT_FALSE(drawn.empty());
    // The last item in the draw list ends up on top, so it must belong to the overlay's sorting
    // order.
    EXPECT_EQ(drawn.back().sortingOrder, AdOverlay::kSortingOrder);
    // Being on top is not enough: the backdrop must match the screen in both width and height, or
    // the game would show around the ad.
    bool covers = false;
    for (auto& d : drawn)
        if (d.object->name == "Backdrop")
            covers = d.rect.width == float(Screen::width) && d.rect.height == float(Screen::height);
    EXPECT_TRUE(covers);

    frames(25);   // 2.4 of 5 s
    // About 2.6 s are left, and the label reads 3. A count cut down to whole seconds would already
    // read 2.
    EXPECT_EQ(overlay->transform()->Find("Countdown")->gameObject()->GetComponent<Text>()->text, "Closes in 3");
    EXPECT_EQ(events.size(), 3u) << "no reward before the end";

    int n = frames_until([&] { return closedOrFailed(); });
    EXPECT_GT(n, 0);
    // The reward arrives before the close, so a game that resumes on "closed" already has it.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid:1500USD", "reward:Reward", "closed"}));
    EXPECT_EQ(net.showing(), SimulatedAdNetwork::Showing::None);
    EXPECT_EQ(GameObject::Find("Ad Overlay"), nullptr) << "hidden again";
}

// A game usually pauses itself behind an ad by setting the time scale to 0. If the countdown used
// scaled time, the ad would stay up for good.
TEST_F(AdNetworkTest, CountdownRunsOnRealTimeWhileTheGameIsPaused) {
    auto ad = load();
    ASSERT_TRUE(ad);
    listen(*ad);
    Time::timeScale = 0;
    ad->Show(rewardRecorder());
    // 70 frames are 7 s of real time, enough for the 5 s countdown with some to spare.
    EXPECT_GT(frames_until([&] { return closedOrFailed(); }, 70), 0);
    EXPECT_EQ(events.back(), "closed");
    // Indexing from the end is sound here because a finished show has sent several events before
    // "closed".
    EXPECT_EQ(events[events.size() - 2], "reward:Reward");
}

// A failed show sends only the failure, without "opened". An early close sends the opening events
// and "closed" but no reward. Closing before the ad is up changes nothing, so that case runs to
// its reward.
TEST_F(AdNetworkTest, ShowFailuresAndEarlyCloseGiveNoReward) {
    struct Case {
        const char* name;
        std::function<void(SimulatedAdNetwork&)> arrange;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"fail to show", [](SimulatedAdNetwork& n) { n.settings.failShow = true; },
         {"failed:The ad could not be shown."}},
        {"close early", [](SimulatedAdNetwork& n) { n.settings.closeEarly = true; },
         {"opened", "impression", "paid:1500USD", "closed"}},
        {"player closes", [](SimulatedAdNetwork& n) { n.Close(); },   // nothing on screen yet: no effect
         {"opened", "impression", "paid:1500USD", "reward:Reward", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::reset();
        events.clear();
        auto ad = load();
        ASSERT_TRUE(ad);
        listen(*ad);
        // Arranged after the load, since the world reset at the top of the loop restores the
        // settings, and before Show, so that the deferred show finds them changed.
        c.arrange(net);
        ad->Show(rewardRecorder());
        EXPECT_GT(frames_until([&] { return closedOrFailed(); }), 0);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(net.showing(), SimulatedAdNetwork::Showing::None);
    }
}

TEST_F(AdNetworkTest, ThePlayerClosingOrClickingTheAdOnScreen) {
    auto ad = load();
    ASSERT_TRUE(ad);
    listen(*ad);
    ad->Show(rewardRecorder());
    // The overlay must be up first, because the button is looked up by name and used without a
    // null check.
    frames(3);
    auto* more = GameObject::Find("Learn more")->GetComponent<Button>();
    ASSERT_TRUE(more->Press());
    EXPECT_EQ(events.size(), 3u) << "the click arrives on a later frame";
    frames(1);
    EXPECT_EQ(events.back(), "clicked");
    // Only about half a second of the countdown has passed, so this close ends the ad without a
    // reward.
    net.Close();
    frames(1);
    EXPECT_EQ(events.back(), "closed");
    for (auto& e : events) EXPECT_NE(e, "reward:Reward");
}

// Only the first ad is listened to, so both the opening events and the failure in the list come
// from it. The refused second Show does not disturb the one on screen, which still runs to
// "closed".
TEST_F(AdNetworkTest, ASecondShowOfTheSameAdFailsAndAnotherAdWaitsItsTurn) {
    auto first = load();
    auto second = load();
    ASSERT_TRUE(first && second);
    listen(*first);
    first->Show(rewardRecorder());
    // The second ad is blocked from the moment the first Show is called, before a frame has put
    // the overlay up.
    EXPECT_FALSE(second->CanShowAd()) << "one full-screen ad at a time";
    first->Show(rewardRecorder());
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid:1500USD",
                                                "failed:The ad was already shown."}));
    EXPECT_TRUE(frames_until([&] { return events.back() == "closed"; }) > 0);
    // The second ad was only held back, not used up, so it can be shown once the screen is free.
    EXPECT_TRUE(second->CanShowAd());
}

TEST_F(AdNetworkTest, ADestroyedAdSendsNothingMoreAndLeavesTheScreen) {
    auto ad = load();
    ASSERT_TRUE(ad);
    listen(*ad);
    ad->Show(rewardRecorder());
    frames(2);
    ad->Destroy();
    // 80 frames are 8 s, longer than the countdown, so a reward or close still pending would have
    // turned up. Destroying the ad does not even send "closed".
    frames(80);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid:1500USD"}));
    EXPECT_EQ(net.showing(), SimulatedAdNetwork::Showing::None);
    EXPECT_FALSE(ad->CanShowAd());
}

// The argument of ShowInterstitial says whether to ignore the pacing. The first call finds nothing
// loaded and does not start the pacing either, since the later show with false still goes through.
TEST_F(AdNetworkTest, InterstitialLoadsShowsOnceAndKeepsItsPacingUnlessShownAtOnce) {
    net.ShowInterstitial(true);
    frames(2);
    EXPECT_EQ(net.showing(), SimulatedAdNetwork::Showing::None) << "nothing ready: nothing shows";

    net.LoadInterstitial();
    EXPECT_GT(frames_until([&] { return net.interstitialReady(); }), 0);
    net.ShowInterstitial(false);
    frames(1);
    EXPECT_EQ(net.showing(), SimulatedAdNetwork::Showing::Interstitial);
    EXPECT_FALSE(net.interstitialReady());
    EXPECT_GT(frames_until([&] { return net.showing() == SimulatedAdNetwork::Showing::None; }), 0);

    net.LoadInterstitial();
    EXPECT_GT(frames_until([&] { return net.interstitialReady(); }), 0);
    // The ad before it has only just closed, so a paced show is refused. The refusal keeps the
    // loaded ad, which is why the next call can show it without another load.
    net.ShowInterstitial(false);
    frames(1);
    EXPECT_EQ(net.showing(), SimulatedAdNetwork::Showing::None) << "within the pacing";
    EXPECT_TRUE(net.interstitialReady());
    net.ShowInterstitial(true);
    frames(1);
    EXPECT_EQ(net.showing(), SimulatedAdNetwork::Showing::Interstitial);
}

TEST_F(AdNetworkTest, TheKitInstanceIsTheServiceWhileAnInitializerLives) {
    EXPECT_EQ(InterstitialKit::instance(), nullptr) << "no initializer in a fresh world";
    GameObject* kit = GameObject::Create("Ad Kit");
    kit->AddComponent<AdKitInitializer>();
    EXPECT_EQ(InterstitialKit::instance(), Ads::service());
    EXPECT_EQ(Ads::service(), &net);
    Destroy(kit);
    // The check waits for a frame, by which time the destroyed initializer is gone.
    frames(1);
    EXPECT_EQ(InterstitialKit::instance(), nullptr);

    kit = GameObject::Create("Ad Kit");
    kit->AddComponent<AdKitInitializer>();
    net.settings.failLoad = true;
    // Resets with the initializer still alive, to check that a reset alone clears both the
    // instance and the changed settings.
    World::reset();
    EXPECT_EQ(InterstitialKit::instance(), nullptr);
    EXPECT_FALSE(net.settings.failLoad) << "default settings again";
}

TEST_F(AdNetworkTest, SettingsAreReachableThroughTheKeptObject) {
    net.Initialize({});
    frames(1);
    auto* panel = World::get().find_first<AdNetworkSettings>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject()->scene_handle(), World::kDontDestroyOnLoadScene);
    // Finds the field by name through reflection and writes to it. The change shows up in
    // net.settings, so the panel works on the network's own settings and not on a copy.
    ReflectFinder f("failShow");
    f.walk(*panel);
    ASSERT_TRUE(f.found);
    EXPECT_TRUE(f.found->set(Value(true)));
    EXPECT_TRUE(net.settings.failShow);
}

} // namespace
