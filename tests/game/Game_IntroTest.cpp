// The game scene's intro: the city loads and the curtain, the registry flag before the clip ends, the camera held
// and then panned, the HUD and the mountain at the end of the pan.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/Game_Intro.h"
#include "game/frame/SceneLoader.h"
#include "game/player/ThirdPersonController.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

// Steps Game_Intro from the city load to its own removal, 0.1 s a frame. The intro asks for the
// two city halves in frame 1, they are in after frame 2, and frame 3 sees them and clears the
// registry flag. The clip then plays while the intro writes its yaw and pitch to the controller
// each frame. The clip's end event sets animationFinished, and from there the yaw eases towards
// yaw_final until the HUD is shown, the mountain is loaded and the intro goes.
constexpr float kFrame = 0.1f;
constexpr float kClip = 1;   // ten frames

struct Game_IntroTest : ::testing::Test {
    Game_Intro* intro = nullptr;
    ThirdPersonController* tpc = nullptr;
    AIManager* ai = nullptr;
    CanvasGroup* curtain = nullptr;
    GameObject* hud = nullptr;

    void SetUp() override {
        World::reset();
        SceneManager::ClearRegistry();
        SceneLoader::Instance = nullptr;
        AIManager::Instance = nullptr;
        Time::timeScale = 1;
        int index = 10;
        // The name is captured by value, because the scene is built long after the loop variable
        // is gone.
        for (std::string name : {"Big City 1", "Big City 2", "Mountain"})
            SceneManager::Register(index++, name, [name] { GameObject::Create(name + " root"); });
        World::get().begin_build();
        GameObject* kept = GameObject::Create("SceneLoader");
        auto* loader = kept->AddComponent<SceneLoader>();
        curtain = GameObject::Create("Curtain", kept->transform())->AddComponent<CanvasGroup>();
        curtain->alpha = 1;
        loader->canvasGroup = curtain;
        // The registry and the controller only hold the values the intro sets.
        ai = GameObject::Create("AIManager")->AddComponent<AIManager>();
        ai->enabled = false;
        tpc = GameObject::Create("Player")->AddComponent<ThirdPersonController>();
        tpc->enabled = false;
        hud = GameObject::Create("HUD");
        hud->SetActive(false);
        GameObject* o = GameObject::Create("Game_Intro");
        auto* clips = o->AddComponent<LegacyAnimation>();
        // Only the intro may start the clip, once the city is in. Playing from the first frame, it
        // would end before frame 13, where the pan test expects the end.
        clips->playAutomatically = false;
        intro = o->AddComponent<Game_Intro>();
        auto clip = std::make_shared<LegacyClip>();
        clip->name = "Intro";
        clip->length = kClip;
        Ref<Game_Intro> ref = intro;
        // This event, at the very end of the clip, is what lets the intro pass from holding the
        // camera to panning it.
        clip->events.push_back({kClip, "", [ref] { ref->animationFinished = true; }});
        clips->clip = clip;
        intro->tpc = tpc;
        intro->UI = hud;
        intro->yaw = 10;
        intro->pitch = 12;
        intro->yaw_final = 93;
        intro->lerpSpeed = 2;
        World::get().end_build();
    }
    void TearDown() override {
        World::reset();
        SceneManager::ClearRegistry();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kFrame);
    }
    bool introAlive() const { return World::get().find_first<Game_Intro>() != nullptr; }
};

TEST_F(Game_IntroTest, ClearsTheCurtainAtOnceAndLoadsTheBigCitySecondHalfFirst) {
    frames(1);
    EXPECT_EQ(curtain->alpha, 0);
    EXPECT_FLOAT_EQ(tpc->_vircamTargetYaw, 10);
    EXPECT_FLOAT_EQ(tpc->_vircamTargetPitch, 12);
    EXPECT_EQ(SceneManager::sceneCount(), 0) << "the loads take effect in a later frame";
    frames(1);
    ASSERT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(0).name, "Big City 2");
    EXPECT_EQ(SceneManager::GetSceneAt(1).name, "Big City 1");
    EXPECT_TRUE(ai->intro_On) << "seen done only in the next frame's step";
}

TEST_F(Game_IntroTest, TheRegistryFlagClearsOnceTheCityIsInWhileTheClipStillPlays) {
    // The loop below covers frames 4 to 11 and the last check frame 12, all before the clip ends
    // in frame 13.
    frames(3);
    EXPECT_FALSE(ai->intro_On);
    auto* clips = intro->GetComponent<LegacyAnimation>();
    EXPECT_TRUE(clips->isPlaying());
    EXPECT_FALSE(intro->animationFinished);
    // Through the clip the camera is held where the intro wants it, whatever else turns it.
    for (int i = 0; i < 8; ++i) {
        tpc->ChangeCamera_Angle(200, 0);
        frames(1);
        EXPECT_FLOAT_EQ(tpc->_vircamTargetYaw, 10);
        EXPECT_FLOAT_EQ(tpc->_vircamTargetPitch, 12);
        EXPECT_TRUE(clips->isPlaying()) << "a clip already playing goes on";
        EXPECT_FALSE(hud->activeSelf());
    }
    ai->intro_On = true;
    frames(1);
    EXPECT_FALSE(ai->intro_On) << "cleared again every frame";
}

TEST_F(Game_IntroTest, ThePanEasesToTheFinalYawThenShowsTheHudLoadsTheMountainAndGoes) {
    int frame = 0;
    // The limit of 100 frames turns a clip that never ends into a failed check instead of an
    // endless loop.
    while (!intro->animationFinished && frame < 100) {
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(intro->animationFinished);
    EXPECT_EQ(frame, 3 + 10) << "the clip's first step is in the frame after the loads are seen";
    // The end event ran before the intro's step of that frame: the first panning step is already done.
    float yaw = 10 + (93 - 10) * 2 * kFrame;
    // Each step covers 2 * 0.1 = 0.2 of the angle still left: 10 + 83 * 0.2 = 26.6.
    EXPECT_NEAR(intro->yaw, yaw, 1e-4f);
    int pans = 1;
    while (introAlive() && pans < 100) {
        EXPECT_FALSE(hud->activeSelf());
        frames(1);
        ++pans;
        // The same easing is worked out beside the intro's. The remaining angle shrinks by 0.8 a
        // step, from 83 to 3.65 after 14 steps and 2.92 after 15, so the pan stops at about 90.08.
        yaw += (93 - yaw) * 2 * kFrame;
        EXPECT_NEAR(tpc->_vircamTargetYaw, yaw, 1e-3f);
    }
    EXPECT_GE(yaw, 90);
    // The tolerance is the size of the last step: with 2.92 left it was 2.92 * 0.2 / 0.8 = 0.73.
    // An overshoot below that means the step before was still short of 90.
    EXPECT_NEAR(yaw, 93 - 3, (93 - yaw) * 2 * kFrame / (1 - 2 * kFrame)) << "the first step at or past 90";
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(SceneManager::IsLoaded("Mountain"));
    // The mountain needs one more frame before it can be read by index, where it follows the two
    // city halves.
    frames(1);
    EXPECT_EQ(SceneManager::GetSceneAt(2).name, "Mountain");
    EXPECT_FLOAT_EQ(tpc->_vircamTargetYaw, yaw) << "the camera stays where the pan left it";
}

TEST_F(Game_IntroTest, AlreadyWithinThreeDegreesOrPastTheFinalYawTheHudShowsInTheFirstPanningFrame) {
    // The limit is tested after the step and includes 90 itself. A lerpSpeed of 0 holds the yaw
    // still, so 90 is done and 89.9 is not. From 120 the step goes back to 114.6, still past the
    // limit, while 80 only reaches 82.6.
    struct Case { float yaw, lerpSpeed; bool done; };
    const Case cases[] = {
        {90.5f, 2, true}, {90, 0, true}, {120, 2, true}, {93, 2, true}, {89.9f, 0, false}, {80, 2, false},
    };
    for (const Case& c : cases) {
        SetUp();
        intro->yaw = c.yaw;
        intro->lerpSpeed = c.lerpSpeed;
        frames(3);   // the city is in
        // Set by hand so that the pan begins in the next frame without playing the clip through.
        intro->animationFinished = true;
        frames(1);
        EXPECT_EQ(hud->activeSelf(), c.done) << c.yaw;
        EXPECT_EQ(SceneManager::IsLoaded("Mountain"), c.done) << c.yaw;
        frames(1);
        EXPECT_EQ(introAlive(), !c.done) << c.yaw;
    }
}

TEST_F(Game_IntroTest, AHalfAlreadyLoadedIsNotBuiltAgain) {
    // One half is in before the intro's first frame, so the intro has only the other to load.
    SceneManager::LoadSceneNow(SceneManager::BuildIndexOf("Big City 1"), LoadSceneMode::Additive);
    frames(3);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_FALSE(ai->intro_On);
    int roots = 0;
    // Each build of that scene makes one object of this name, so a second build would show up as
    // 2.
    for (auto& o : World::get().objects()) roots += o->name == "Big City 1 root";
    EXPECT_EQ(roots, 1);
}

} // namespace
