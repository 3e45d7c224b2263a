// The curtain's numbers frame by frame, the callback frames, clocks, and scene loads behind the curtain.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/SceneLoader.h"

using namespace engine;

namespace {

// Steps the loader's sequences one frame at a time and checks the curtain's alpha, the moments of
// the callbacks and the state of the scenes. The loader only supplies the sequences; an empty
// component hosts them through start_sequence, which runs the first step at once, and every World
// frame then advances them. A sequence therefore lasts only as long as its host stays active and
// alive, which two of the tests depend on. SetUp builds one loader with a clear curtain for each
// test.
struct Caller : Component {};

struct SceneLoaderTest : ::testing::Test {
    SceneLoader* loader = nullptr;
    CanvasGroup* curtain = nullptr;
    Caller* caller = nullptr;

    void SetUp() override {
        World::reset();
        SceneManager::ClearRegistry();
        SceneLoader::Instance = nullptr;
        World::get().begin_build();
        GameObject* o = GameObject::Create("SceneLoader");
        loader = o->AddComponent<SceneLoader>();
        curtain = GameObject::Create("Curtain", o->transform())->AddComponent<CanvasGroup>();
        // The fades start from the present alpha, so the expected numbers below hold only from 0.
        curtain->alpha = 0;
        loader->canvasGroup = curtain;
        World::get().end_build();
        caller = GameObject::Create("Caller")->AddComponent<Caller>();
    }
    void TearDown() override { World::reset(); }

    // Frames at a fixed real time; the first one is where the caller starts the sequence.
    std::vector<float> run(Sequence seq, float dt, int frames) {
        std::vector<float> alphas;
        // The first step runs inside start_sequence, before any World frame has set the clocks, so
        // they are set by hand here.
        Time::unscaledDeltaTime = dt;
        Time::deltaTime = dt * Time::timeScale;
        caller->start_sequence(std::move(seq));
        alphas.push_back(curtain->alpha);
        // Counting starts at 1 because the start itself gave the first alpha: 7 frames mean 7
        // values but 6 World frames.
        for (int i = 1; i < frames; ++i) {
            World::get().frame(dt);
            alphas.push_back(curtain->alpha);
        }
        return alphas;
    }
};

TEST_F(SceneLoaderTest, FadeInEasesFromThePresentAlphaAndLandsOnBlack) {
    auto a = run(loader->FadeInCanvas(0.7f), 0.125f, 7);
    // Each frame moves the present alpha towards 1 by elapsed time over duration. Frame 0 gives
    // 0.125 / 0.7 = 0.17857; frame 1 adds 0.25 / 0.7 of the remaining 0.82143 and gives 0.47194.
    // In frame 5 the elapsed 0.75 exceeds 0.7, so the alpha lands on exactly 1.
    const float expected[] = {0.17857f, 0.47194f, 0.75483f, 0.92995f, 0.99249f, 1.0f, 1.0f};
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], expected[i], 1e-5) << "frame " << i;
}

TEST_F(SceneLoaderTest, CurtainRunsOnRealTimeWhileGameTimeIsStopped) {
    // Scaled delta time is now 0, so reaching the same numbers as the fade above shows that the
    // curtain counts unscaled time.
    Time::timeScale = 0;
    auto a = run(loader->FadeInCanvas(0.7f), 0.125f, 7);
    EXPECT_NEAR(a[0], 0.17857f, 1e-5);
    EXPECT_FLOAT_EQ(a[5], 1.0f);
}

TEST_F(SceneLoaderTest, FadeInOutCallsBackAtFullBlackAndAtTheEnd) {
    std::vector<std::pair<int, float>> events;   // (frame, alpha at the call)
    int frame = 0;
    // Both callbacks read frame by reference when they run; the 100 added in the second tells the
    // two apart.
    auto seq = loader->Fade_In_Out_Canvas(
        0.25f, [&] { events.push_back({frame, curtain->alpha}); }, [&] { events.push_back({frame + 100, curtain->alpha}); });
    Time::unscaledDeltaTime = 0.125f;
    caller->start_sequence(std::move(seq));
    // The loop counts with the captured variable itself, so a callback sees the number of the
    // frame that is running.
    for (frame = 1; frame < 8; ++frame) World::get().frame(0.125f);
    // Black is reached in frame 1; the callback runs in the frame after, at full black.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (std::pair<int, float>{2, 1.0f}));
    // 104 is the second callback in frame 4, two frames after the first, with the curtain clear
    // again.
    EXPECT_EQ(events[1].first, 104);
    EXPECT_FLOAT_EQ(events[1].second, 0.0f);
}

TEST_F(SceneLoaderTest, ZeroDurationJumpsAndCallsBothInTheStartFrame) {
    std::vector<int> order;
    // No World frame follows, so both callbacks must have run, in order, before start_sequence
    // returned.
    caller->start_sequence(loader->Fade_In_Out_Canvas(0, [&] { order.push_back(1); }, [&] { order.push_back(2); }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(curtain->alpha, 0);
}

TEST_F(SceneLoaderTest, BannerFreezesWhileGameTimeStopsAndIsLeftAloneWhenShowing) {
    World::get().begin_build();
    auto* banner = GameObject::Create("Banner")->AddComponent<CanvasGroup>();
    banner->alpha = 0;
    banner->gameObject()->SetActive(false);
    World::get().end_build();
    Time::timeScale = 0;
    // The banner is switched on at once, but its alpha stays at 0 for all ten frames: unlike the
    // curtain, it follows game time.
    run(loader->Fade_InOut_Text(banner, 1.5f), 0.1f, 10);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(banner->alpha, 0);
    // A second banner call while it shows does nothing.
    caller->start_sequence(loader->Fade_InOut_Text(banner, 0.1f));
    Time::timeScale = 1;
    // Sixty frames of 0.1 give 6 seconds of game time, enough for the first call to fade in, fade
    // out and switch the banner off.
    for (int i = 0; i < 60; ++i) World::get().frame(0.1f);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(banner->alpha, 0);
}

TEST_F(SceneLoaderTest, SequenceStopsWhenItsHostIsDeactivated) {
    // Two frames leave the fade partway, near 0.47, so any further step would show as a changed
    // alpha.
    run(loader->FadeInCanvas(0.7f), 0.125f, 2);
    float at = curtain->alpha;
    caller->gameObject()->SetActive(false);
    for (int i = 0; i < 10; ++i) World::get().frame(0.125f);
    EXPECT_FLOAT_EQ(curtain->alpha, at);
}

TEST_F(SceneLoaderTest, AdditiveLoadHidesTheCanvasAtFullBlackAndUnloadShowsIt) {
    // The scene is loaded by its number and looked up by its name. Its builder makes one object,
    // whose absence later proves the unload.
    SceneManager::Register(5, "Overlay", [] { GameObject::Create("OverlayRoot"); });
    auto* canvas = GameObject::Create("HUD")->AddComponent<Canvas>();
    caller->start_sequence(loader->LoadScene_FadeInOut(5, LoadSceneMode::Additive, canvas, 0.25f));
    // Ten frames of 0.125 outlast both 0.25 fades and the load between them.
    for (int i = 0; i < 10; ++i) World::get().frame(0.125f);
    EXPECT_FALSE(canvas->enabled);
    EXPECT_TRUE(SceneManager::IsLoaded("Overlay"));
    EXPECT_FLOAT_EQ(curtain->alpha, 0);
    caller->start_sequence(loader->UnLoadScene_FadeInOut(5, canvas, 0.25f));
    for (int i = 0; i < 10; ++i) World::get().frame(0.125f);
    EXPECT_TRUE(canvas->enabled);
    EXPECT_FALSE(SceneManager::IsLoaded("Overlay"));
    EXPECT_EQ(GameObject::Find("OverlayRoot"), nullptr);
}

TEST_F(SceneLoaderTest, SingleLoadLeavesTheCurtainBlackAndASecondLoaderRemovesItself) {
    SceneManager::Register(0, "Home", [] {
        World::get().begin_build();
        GameObject* o = GameObject::Create("SceneLoader");
        o->AddComponent<SceneLoader>();
        World::get().end_build();
    });
    SceneManager::Register(6, "Next", [] {});
    // The loader from SetUp survives the load, while the Home builder adds a second one that gives
    // way to it. Destruction takes effect in the next frame, hence two and then one.
    SceneManager::LoadSceneNow(0);
    size_t loaders = World::get().find_all<SceneLoader>().size();
    EXPECT_EQ(loaders, 2u);   // the kept one and the new copy, until the copy's destruction
    World::get().frame(0.1f);
    EXPECT_EQ(World::get().find_all<SceneLoader>().size(), 1u);
    EXPECT_EQ(SceneLoader::Instance.get(), loader);

    SceneManager::LoadSceneNow(6);
    // The earlier caller does not outlive a single load, so a new one is made inside the Next
    // scene to host the sequence.
    caller = GameObject::Create("Caller")->AddComponent<Caller>();
    // The Ref turns false once its object is destroyed; the raw pointer could not be tested after
    // that.
    Ref<Caller> host(caller);
    caller->start_sequence(loader->LoadScene_FadeInOut(0, LoadSceneMode::Single, nullptr, 0.25f));
    for (int i = 0; i < 10; ++i) World::get().frame(0.125f);
    // The caller went with its scene, so nothing clears the curtain: the arriving scene does.
    EXPECT_FALSE(host);
    EXPECT_FLOAT_EQ(curtain->alpha, 1);
}

} // namespace
