// The hub's one-shots by purpose, the voice gate, the banks by sex, police and gun type, the ambience crossfade
// and the music pause, read from the mixer's play log.
#include <gtest/gtest.h>

#include <vector>

#include "content/SoundBanks.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/frame/SoundManager.h"
#include "tests/game/SoundTestScene.h"

using namespace engine;

namespace {

// Calls the crossfade once a frame, as the on-foot controller does.
struct Swimmer : Component {
    // Starts true, so the fade runs toward the ocean from the first frame; a test clears it to put
    // the player back on land.
    bool inWater = true;
    void Update() override { SoundManager::Instance->SwapEnv_BGM(inWater); }
};

struct SoundManagerTest : SoundTestScene {
    SoundManager* hub = nullptr;

    // The scene's own hub, with one short, named clip in each bank so the log tells them apart.
    void SetUp() override {
        // The base setup goes first: it resets the world, which would wipe a hub built earlier,
        // and it reloads the prefs from an empty folder before the hub wakes.
        SoundTestScene::SetUp();
        // Cleared so that the hub built next can become Instance; a manager that finds another one
        // in place gives way, as the duplicate test shows.
        SoundManager::Instance = nullptr;
        World::get().begin_build();
        hub = content::build_sound_hub();
        World::get().end_build();
        // With a single clip in each bank, a pick from it can have only one result, so the tests
        // can compare names without fixing the random draw.
        hub->Slap = clip("slap");
        hub->mele_Hit = {clip("hit")};
        hub->male_hurtSFX = {clip("hurt_m")};
        hub->female_hurtSFX = {clip("hurt_f")};
        hub->maleDialogue = {clip("taunt_m")};
        hub->police_maleDialogue = {clip("taunt_police_m")};
        hub->femaleDialogue = {clip("taunt_f")};
        hub->police_femaleDialogue = {clip("taunt_police_f")};
        hub->pistolGunShot = {clip("pistol")};
        hub->rifleGunShot = {clip("rifle")};
        // Drops whatever was logged while the hub was built, so each test starts counting from an
        // empty log.
        forget_played();
    }
};

} // namespace

// The rule is p not zero and r <= p. The first case needs the separate zero check: with p = 0 and
// r = 0 the comparison alone would let the sound through.
TEST(SoundGate, PlaysWhenTheProbabilityIsNotZeroAndReachesTheDraw) {
    struct Case { float p, r; bool plays; };
    const Case cases[] = {
        {0.f, 0.f, false}, {0.f, 1.f, false},   // 0 never
        {1.f, 0.f, true},  {1.f, 1.f, true},    // 1 always
        {0.5f, 0.5f, true}, {0.5f, 0.51f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SoundManager::PassesGate(c.p, c.r), c.plays) << c.p << " vs " << c.r;
}

TEST_F(SoundManagerTest, AwakeTakesTheStoredVolumeAndADuplicateGivesWay) {
    // Written after SetUp has built the hub, so it is the second manager's waking, inside
    // AddComponent, that has to bring 0.25 to the mixer. The duplicate therefore applies the
    // volume even though it does not stay.
    Prefs::SetFloat("volume", 0.25f);
    GameObject* overlay = GameObject::Create("Overlay SoundManager");
    overlay->AddComponent<SoundManager>();
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.25f);
    EXPECT_EQ(SoundManager::Instance.get(), hub);
    // The duplicate is removed only once a frame has run. The component goes, while the object
    // that carried it stays and can still be asked for it.
    frames(1);
    EXPECT_EQ(overlay->GetComponent<SoundManager>(), nullptr);
}

TEST_F(SoundManagerTest, TauntBankBySexAndPoliceAtFullVolume) {
    struct Case { bool male, police; const char* clip; };
    const Case cases[] = {
        {true, true, "taunt_police_m"}, {true, false, "taunt_m"},
        {false, true, "taunt_police_f"}, {false, false, "taunt_f"},
    };
    for (const auto& c : cases) {
        forget_played();
        // The second argument is the gate's probability; 1 lets the line through on whatever draw,
        // so exactly one record is expected for each case.
        hub->PlayTaunt_Dialogue(0.3f, 1.f, c.male, c.police);
        ASSERT_EQ(played().size(), 1u);
        EXPECT_EQ(played()[0].clip, c.clip);
        EXPECT_FLOAT_EQ(played()[0].volume, 1.f);   // the walking style passed as volume does not change it
    }
    forget_played();
    // The draw is random, so one silent call would prove little; fifty calls at probability 0 must
    // all stay silent.
    for (int i = 0; i < 50; ++i) hub->PlayTaunt_Dialogue(1.f, 0.f, true, false);
    EXPECT_TRUE(played().empty());
}

TEST_F(SoundManagerTest, GunshotBankByGunType) {
    struct Case { int gunType; const char* clip; };
    // Zero and below mean the pistol bank and anything above means the rifle bank, so -1 and 7
    // check that values outside 0 and 1 still find a bank.
    const Case cases[] = {{-1, "pistol"}, {0, "pistol"}, {1, "rifle"}, {7, "rifle"}};
    for (const auto& c : cases) {
        forget_played();
        hub->PlayGunShot_NPC(c.gunType, 0.6f);
        ASSERT_EQ(played().size(), 1u);
        EXPECT_EQ(played()[0].clip, c.clip) << c.gunType;
        EXPECT_FLOAT_EQ(played()[0].volume, 0.6f);
    }
}

TEST_F(SoundManagerTest, MeleeHitThenMaybeAHurtVoice) {
    // The arguments are the hit's volume, the probability of a voice, whether the victim is male,
    // and whether the blow is a slap. Here the slap plays at 0.7 and the female voice follows it
    // at 1.
    hub->PlayMele_Hit(0.7f, 1.f, false, true);
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[0].clip, "slap");
    EXPECT_FLOAT_EQ(played()[0].volume, 0.7f);
    EXPECT_EQ(played()[1].clip, "hurt_f");
    EXPECT_FLOAT_EQ(played()[1].volume, 1.f);
    forget_played();
    // With the voice gated off, each call must log exactly one record, so fifty calls give fifty
    // hits; a voice slipping through would change both the count and a name.
    for (int i = 0; i < 50; ++i) hub->PlayMele_Hit(0.7f, 0.f, true, false);
    ASSERT_EQ(played().size(), 50u);
    for (const auto& p : played()) EXPECT_EQ(p.clip, "hit");
}

TEST_F(SoundManagerTest, OneShotsGoToTheirSourcesAndAbsentClipsAreIgnored) {
    // A null clip must be dropped before it reaches the log, since callers may have no clip set.
    hub->PlaySFX_player(nullptr, 1);
    hub->PlaySFX_NPC(nullptr, 1);
    EXPECT_TRUE(played().empty());
    hub->PlaySFX_player(clip("step"), 0.5f);
    hub->PlayVehicleSFX(clip("door"), 1);
    // Each kind of one-shot has its own source, so the step and the door sound on theirs while the
    // interface source stays idle.
    EXPECT_TRUE(hub->P_SFX_source->isPlaying());
    EXPECT_TRUE(hub->vehicle_SFX_source->isPlaying());
    EXPECT_FALSE(hub->UI_SFX_source->isPlaying());
}

TEST_F(SoundManagerTest, DialogueStopsOnlyWhenSomethingPlays) {
    // Called first on an idle source, where it must do no harm and must not keep the next line
    // from playing.
    hub->Check_And_Stop_DialogueSource();
    hub->PlayTaunt_Dialogue(1, 1, true, false);
    EXPECT_TRUE(hub->Dialogue_source->isPlaying());
    hub->Check_And_Stop_DialogueSource();
    EXPECT_FALSE(hub->Dialogue_source->isPlaying());
}

TEST_F(SoundManagerTest, EmptyBanksPlayNothing) {
    hub->mele_Hit.clear();
    hub->rifleGunShot.clear();
    hub->maleDialogue.clear();
    // Each call is aimed at a bank just emptied: no slap, so the hit bank; type 3, so the rifle
    // bank; and probability 1 for the taunt, so that the gate is not what keeps it silent.
    hub->PlayMele_Hit(1, 0, true, false);
    hub->PlayGunShot_NPC(3, 1);
    hub->PlayTaunt_Dialogue(1, 1, true, false);
    EXPECT_TRUE(played().empty());
}

TEST_F(SoundManagerTest, AmbienceCrossfadesOverASecondOfFrames) {
    hub->City->volume = 0.4f;
    hub->Ocean->volume = 0.f;
    auto* swimmer = GameObject::Create("Player")->AddComponent<Swimmer>();
    frames(60);
    // The values fit a step of 0.5 * dt of the remaining gap each frame. Over 60 frames the part
    // left is (1 - 1/120)^60 = 0.60526, so the city falls from 0.4 to 0.4 * 0.60526 = 0.24210, and
    // the ocean, heading for 0.4, reaches 0.15790.
    EXPECT_NEAR(hub->Ocean->volume, 0.15790f, 2e-5f);
    EXPECT_NEAR(hub->City->volume, 0.24210f, 2e-5f);
    // Back on land with the city already loud: nothing moves.
    swimmer->inWater = false;
    // A loud enough city ends the whole fade, not only its own half: the ocean stays at 0.15790
    // instead of sinking further.
    hub->City->volume = 0.49f;
    frames(10);
    EXPECT_FLOAT_EQ(hub->City->volume, 0.49f);
    EXPECT_NEAR(hub->Ocean->volume, 0.15790f, 2e-5f);
    // A paused game holds the crossfade.
    hub->City->volume = 0.1f;
    // The city was just set low, where the fade back to land would raise it, so an unchanged value
    // shows that the step follows scaled time.
    Time::timeScale = 0;
    frames(10);
    EXPECT_FLOAT_EQ(hub->City->volume, 0.1f);
}

TEST_F(SoundManagerTest, PauseHoldsTheMusicSourcesAndResumeGoesOn) {
    // A two-second click is still sounding when the pause comes, half a second in, which gives a
    // source outside the music list to compare with.
    hub->PlaySFX(clip("click", 2.0), 1);
    frames(30);   // the ambience loops from the start, the music from the shuffler's first frame
    ASSERT_EQ(hub->all_bgm_sources.size(), 3u);
    std::vector<float> at;
    hub->Pause_AudioSources(true);
    // The positions are read after the pause, so they are the exact points the sources must hold
    // and later go on from.
    for (const auto& s : hub->all_bgm_sources) at.push_back(s->time());
    frames(30);
    for (size_t i = 0; i < at.size(); ++i) {
        const auto& s = hub->all_bgm_sources[i];
        EXPECT_TRUE(s->isPaused());
        // A paused source still counts as playing, so isPlaying alone does not tell whether it can
        // be heard; isPaused has to be asked too.
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), at[i], 1e-4f);
    }
    EXPECT_FALSE(hub->UI_SFX_source->isPaused());
    hub->Pause_AudioSources(false);
    frames(30);
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_FALSE(hub->all_bgm_sources[i]->isPaused());
        // Thirty frames of 1/60 s are 0.5 s, counted from the held position: the time spent paused
        // is not skipped over.
        EXPECT_NEAR(hub->all_bgm_sources[i]->time(), at[i] + 0.5f, 1e-3f);
    }
}

TEST_F(SoundManagerTest, TheSceneHubHasEveryClipAndBank) {
    // Instance is not cleared by hand here, so the check below that the new hub holds it also
    // requires the reset to have released the old one.
    World::reset();
    World::get().begin_build();
    SoundManager* scene = content::build_sound_hub();
    World::get().end_build();
    for (const ClipPtr& c : {scene->buttonClick, scene->buttonClick2, scene->swipe, scene->cashing, scene->meleSwing,
                             scene->Slap, scene->collect_Item, scene->use_MISC, scene->grenadeHitGround,
                             scene->remoteBombHitGround, scene->Explosion_RPG, scene->Explosion_Grenade,
                             scene->Explosion_Bomb, scene->openDoor, scene->closeDoor, scene->knockDriver,
                             scene->detachObjects, scene->switchGear, scene->hitObject, scene->crash})
        EXPECT_TRUE(c);
    for (const auto* bank : {&scene->mele_Hit, &scene->male_hurtSFX, &scene->female_hurtSFX, &scene->maleDialogue,
                             &scene->police_maleDialogue, &scene->femaleDialogue, &scene->police_femaleDialogue,
                             &scene->pistolGunShot, &scene->rifleGunShot})
        EXPECT_FALSE(bank->empty());
    EXPECT_EQ(SoundManager::Instance.get(), scene);
    // Both ambience loops run as soon as the hub is built, before a frame has passed; the music
    // needs the frame below.
    EXPECT_TRUE(scene->City->isPlaying());
    EXPECT_TRUE(scene->Ocean->isPlaying());
    EXPECT_FALSE(scene->nitro->isPlaying());
    frames(1);
    EXPECT_TRUE(scene->BGM_source->isPlaying());   // the shuffler's first clip
}
