// The rewarded-ad service over the simulated network: start-up load, show and reward, close without reward,
// failed show, failed load and its retry, stale answers, and a second service removing itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/shop/Actions.h"
#include "game/shop/Clipcast_Ads.h"

using namespace engine;

namespace {

// Ten frames make one simulated second, so the frame counts below read as tenths of a second: a
// delay of 3 is awaited as 30 frames.
constexpr float kFrame = 0.1f;

// Shared by every Feature, so it counts handler calls and not ads: one reward with two subscribers
// adds two.
int rewards = 0;

class Feature : public Component {
public:
    void Give_REWARD() { ++rewards; }
};

struct ClipcastAdsTest : ::testing::Test {
    // Length of the log when the test starts. The helpers below read from here on, which keeps the
    // lines of earlier tests out of their counts.
    size_t mark = 0;

    // Givereward is static and outlives the world, so a handler left by another test would add to
    // the count unless cleared here. The mark is taken last, after any line the reset itself may
    // write.
    void SetUp() override {
        World::reset();
        Actions::Givereward.clear();
        rewards = 0;
        mark = Log::lines().size();
    }
    void TearDown() override {
        World::reset();
        Actions::Givereward.clear();
    }

    // The id is assigned before end_build, so the first request already carries it. The empty-id
    // test relies on this to see its very first load fail.
    Clipcast_Ads* make_service(const std::string& id = "sim-rewarded") {
        World::get().begin_build();
        auto* ads = GameObject::Create("Clipcast")->AddComponent<Clipcast_Ads>();
        ads->rewardedId = id;
        World::get().end_build();
        return ads;
    }

    // Frames until `done`, at most `limit`; the number run, or -1.
    static int frames_until(const std::function<bool()>& done, int limit = 1000) {
        // The condition is tested after each frame and not before the first, so one that already
        // holds still costs a frame and gives 1. Success is therefore at least 1, which is why
        // callers compare with > 0.
        for (int i = 1; i <= limit; ++i) {
            World::get().frame(kFrame);
            if (done()) return i;
        }
        return -1;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kFrame);
    }

    // Matches whole lines only; use count_prefix where the end of the line varies, as with an
    // error text or a response.
    int count(const std::string& text) const {
        int n = 0;
        for (size_t i = mark; i < Log::lines().size(); ++i)
            if (Log::lines()[i].text == text) ++n;
        return n;
    }
    bool logged(const std::string& text, LogLevel level) const {
        for (size_t i = mark; i < Log::lines().size(); ++i)
            if (Log::lines()[i].text == text && Log::lines()[i].level == level) return true;
        return false;
    }
    // rfind with position 0 can match only at the start of the line, so the prefix occurring
    // further in does not count.
    int count_prefix(const std::string& prefix) const {
        int n = 0;
        for (size_t i = mark; i < Log::lines().size(); ++i)
            if (Log::lines()[i].text.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // The offer protocol of a feature: show, then subscribe.
    static void offer(Feature* f) {
        // A failed ASSERT returns from this helper alone: the calling test runs on, with no ad
        // shown and no handler added.
        ASSERT_TRUE(Clipcast_Ads::Instance->CanShowAD());
        Clipcast_Ads::Instance->ShowRewardedAd();
        // Subscribing after the show still catches the reward, because the reward is raised in a
        // later frame and not inside ShowRewardedAd.
        Actions::Givereward.add(f, &Feature::Give_REWARD);
    }
    // Stays true once one ad has closed, so a test that shows a second ad has to wait for a count
    // of 2 instead.
    bool closed() const { return count("Rewarded ad full screen content closed.") > 0; }
};

TEST_F(ClipcastAdsTest, StartsTheNetworkAndHoldsOneAdAcrossSceneLoads) {
    Clipcast_Ads* ads = make_service();
    EXPECT_EQ(Clipcast_Ads::Instance.get(), ads);
    EXPECT_EQ(ads->gameObject()->scene_handle(), World::kDontDestroyOnLoadScene);
    // The answer to the first load arrives in a later frame, so nothing can be shown straight
    // after the build.
    EXPECT_FALSE(ads->CanShowAD());
    EXPECT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
    EXPECT_EQ(count("Loading the rewarded ad."), 1);
    EXPECT_TRUE(logged("Rewarded ad loaded with response : " + ads->rewardedAd->GetResponseInfo(), LogLevel::Info));
}

TEST_F(ClipcastAdsTest, AnEarnedRewardRaisesGiverewardThenTheNextAdLoads) {
    Clipcast_Ads* ads = make_service();
    ASSERT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
    auto* first = GameObject::Create("Revive")->AddComponent<Feature>();
    offer(first);
    EXPECT_FALSE(ads->CanShowAD()) << "on screen";
    ASSERT_GT(frames_until([&] { return closed(); }), 0);

    EXPECT_EQ(rewards, 1);
    for (const char* line : {"Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
                             "Rewarded ad paid 1500 USD.", "Rewarded ad rewarded the user. Type: Reward, amount: 1."})
        EXPECT_TRUE(logged(line, LogLevel::Info)) << line;
    // No frame runs between seeing the close and this check, so the replacement must be requested
    // by the end of the frame that logs the close.
    EXPECT_EQ(count("Loading the rewarded ad."), 2) << "the closed ad is replaced";
    EXPECT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
}

TEST_F(ClipcastAdsTest, RewardAmountsReadAsTheyWouldInText) {
    Clipcast_Ads* ads = make_service();
    Ads::simulated().settings.rewardType = "coins";
    // A fractional amount keeps its decimals, while the whole amount in the test above is written
    // as 1 and not 1.0.
    Ads::simulated().settings.rewardAmount = 2.5;
    ASSERT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
    ads->ShowRewardedAd();
    ASSERT_GT(frames_until([&] { return closed(); }), 0);
    EXPECT_TRUE(logged("Rewarded ad rewarded the user. Type: coins, amount: 2.5.", LogLevel::Info));
    EXPECT_EQ(rewards, 0) << "no handler: nothing raised";
}

TEST_F(ClipcastAdsTest, ClosedBeforeTheRewardTheHandlerStaysForTheNextReward) {
    Clipcast_Ads* ads = make_service();
    ASSERT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
    auto* shop = GameObject::Create("Shop")->AddComponent<Feature>();
    // Set once the ad is loaded and before it is shown, so it governs this show; it is switched
    // back before the second ad.
    Ads::simulated().settings.closeEarly = true;
    offer(shop);
    ASSERT_GT(frames_until([&] { return closed(); }), 0);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(count_prefix("Rewarded ad rewarded the user."), 0);
    EXPECT_TRUE(Actions::Givereward.contains(shop, &Feature::Give_REWARD));
    EXPECT_EQ(count("Loading the rewarded ad."), 2);

    // The next reward anywhere in the game reaches the handler left in place.
    Ads::simulated().settings.closeEarly = false;
    ASSERT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
    auto* revive = GameObject::Create("Revive")->AddComponent<Feature>();
    offer(revive);
    // closed() is already true from the first ad and would end this wait after one frame, hence
    // the exact count.
    ASSERT_GT(frames_until([&] { return count("Rewarded ad full screen content closed.") == 2; }), 0);
    EXPECT_EQ(rewards, 2) << "both subscribers";
}

TEST_F(ClipcastAdsTest, AFailedShowIsLoggedAndReplacedWithoutReward) {
    Clipcast_Ads* ads = make_service();
    ASSERT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
    Ads::simulated().settings.failShow = true;
    offer(GameObject::Create("Revive")->AddComponent<Feature>());
    // The second load request serves as the sign that the failed show is over; the error line must
    // be in the log by then.
    ASSERT_GT(frames_until([&] { return count("Loading the rewarded ad.") == 2; }), 0);
    EXPECT_TRUE(logged("Rewarded ad failed to open full screen content with error : The ad could not be shown.",
                       LogLevel::Error));
    EXPECT_EQ(rewards, 0);
    EXPECT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
}

TEST_F(ClipcastAdsTest, AFailedLoadIsRetriedWithAGrowingDelay) {
    // Set before the service exists, so that its very first request fails too.
    Ads::simulated().settings.failLoad = true;
    Clipcast_Ads* ads = make_service();
    // Frames from each failure to the next request.
    std::vector<int> gaps;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        ASSERT_GT(frames_until([&] { return count_prefix("Rewarded ad failed to load") == attempt; }), 0);
        // Request number attempt + 1 is the retry of failure number attempt. The count starts at
        // the frame that showed the failure, so the gap is the retry delay alone, without the time
        // the network took to answer.
        gaps.push_back(frames_until([&] { return count("Loading the rewarded ad.") == attempt + 1; }));
    }
    EXPECT_TRUE(logged("Rewarded ad failed to load an ad with error : No fill", LogLevel::Error));
    EXPECT_FALSE(ads->CanShowAD());
    ads->ShowRewardedAd();   // nothing to show: nothing happens
    ASSERT_EQ(gaps.size(), 4u);
    // The shift doubles the wait each time: 20, 40, 80 and 160 frames, or 2, 4, 8 and 16 seconds.
    // One frame of slack allows for rounding when frame times are added up.
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], 20 << i, 1) << "retry " << i;

    Ads::simulated().settings.failLoad = false;
    ASSERT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
    // The counter is looked up by its name as a string, so renaming the field breaks this test at
    // run time and not at compile time.
    ReflectFinder f("failedLoads");
    f.walk(*ads);
    EXPECT_EQ(to_string(f.found->get()), "0") << "a success starts the delays over";
}

TEST_F(ClipcastAdsTest, TheRetryDelayStopsGrowingAtItsCap) {
    Ads::simulated().settings.failLoad = true;
    Clipcast_Ads* ads = make_service();
    // Changed after the build but before the first failure is answered, so all four measured
    // delays use these values.
    ads->retryDelay = 1;
    ads->retryDelayMax = 3;
    std::vector<int> gaps;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        ASSERT_GT(frames_until([&] { return count_prefix("Rewarded ad failed to load") == attempt; }), 0);
        gaps.push_back(frames_until([&] { return count("Loading the rewarded ad.") == attempt + 1; }));
    }
    // Doubling from 1 second gives 1, 2, 4 and 8; the cap of 3 cuts the last two, leaving 10, 20,
    // 30 and 30 frames.
    const int expected[] = {10, 20, 30, 30};
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 1) << "retry " << i;
}

TEST_F(ClipcastAdsTest, AnEmptyUnitIdFailsWithNothingAfterTheColonWhenTheNetworkSaysSo) {
    Clipcast_Ads* ads = make_service("");
    ASSERT_GT(frames_until([&] { return count_prefix("Rewarded ad failed to load") == 1; }), 0);
    EXPECT_TRUE(logged("Rewarded ad failed to load an ad with error : Ad unit not found: ''", LogLevel::Error));
    EXPECT_FALSE(ads->CanShowAD());
}

TEST_F(ClipcastAdsTest, OnlyTheAnswerToTheLatestRequestIsHeld) {
    Clipcast_Ads* ads = make_service();
    ASSERT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
    ads->LoadRewardedAd();
    // The second call overtakes the first while that one is still unanswered, which makes the
    // first one's answer stale.
    ads->LoadRewardedAd();
    EXPECT_FALSE(ads->CanShowAD()) << "the held ad is dropped at once";
    ASSERT_GT(frames_until([&] { return ads->CanShowAD(); }), 0);
    // Two more seconds in which a late answer to the overtaken request could still turn up. Three
    // requests went out in all, yet only two may log a loaded ad.
    frames(20);
    EXPECT_EQ(count_prefix("Rewarded ad loaded with response"), 2) << "the first answer and the latest only";
    std::string last;
    for (size_t i = mark; i < Log::lines().size(); ++i)
        if (Log::lines()[i].text.rfind("Rewarded ad loaded", 0) == 0) last = Log::lines()[i].text;
    // The newest loaded line has to describe the ad actually held, which ties the log to the
    // object and not just to the number of answers.
    EXPECT_EQ(last, "Rewarded ad loaded with response : " + ads->rewardedAd->GetResponseInfo());
}

TEST_F(ClipcastAdsTest, ASecondServiceInALaterSceneRemovesItselfAndTheFirstKeepsServing) {
    // The registry is static, so it is emptied before use and again at the end, keeping these two
    // scenes from other tests.
    SceneManager::ClearRegistry();
    SceneManager::Register(0, "Ads First", [] {
        GameObject::Create("Clipcast")->AddComponent<Clipcast_Ads>()->rewardedId = "sim-rewarded";
    });
    SceneManager::Register(1, "Ads Second", [] {
        GameObject::Create("Clipcast again")->AddComponent<Clipcast_Ads>()->rewardedId = "other";
    });
    SceneManager::LoadSceneNow(0);
    // This raw pointer stays usable after the next scene load because the service's object lives
    // in the scene that is not destroyed on load.
    Clipcast_Ads* first = Clipcast_Ads::Instance.get();
    ASSERT_NE(first, nullptr);
    ASSERT_GT(frames_until([&] { return first->CanShowAD(); }), 0);

    SceneManager::LoadSceneNow(1);
    // Time for the second service to remove itself, and for any load it had wrongly requested to
    // show in the log.
    frames(30);
    EXPECT_EQ(Clipcast_Ads::Instance.get(), first);
    EXPECT_EQ(World::get().find_all<Clipcast_Ads>().size(), 1u);
    GameObject* second = GameObject::Find("Clipcast again");
    ASSERT_NE(second, nullptr) << "its object stays";
    EXPECT_EQ(second->GetComponent<Clipcast_Ads>(), nullptr);
    EXPECT_EQ(count("Loading the rewarded ad."), 1) << "the second never started the network";
    EXPECT_TRUE(first->CanShowAD());
    SceneManager::ClearRegistry();
}

} // namespace
