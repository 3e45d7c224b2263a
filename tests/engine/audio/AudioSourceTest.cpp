// Sources on the shared mixer, moved on by the frame: play, one-shots, pause, loops, ends, 3D volume.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Sixty of these steps make one second, so the frame counts below are clip lengths times 60.
constexpr float kDt = 1.f / 60.f;

// A clip of one constant value, since only its length matters here: 0.5 s gives 24000 samples.
ClipPtr tone(const char* name, double seconds) {
    return std::make_shared<const AudioClip>(name, std::vector<float>(size_t(seconds * 48000), 0.25f));
}

// Resetting the world also silences the shared mixer and empties its play log, so log entries
// count from 0 in each test.
struct AudioSourceTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }

    AudioSource* source(const char* name = "Source", Vector3 at = {}) {
        GameObject* o = GameObject::Create(name);
        o->transform()->set_position(at);
        auto* s = o->AddComponent<AudioSource>();
        return s;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(kDt);
    }
    static std::vector<PlayRecord> log() { return Audio::mixer().playLog(); }
};

} // namespace

// Half a second is 30 frames, so the clip still plays after 29 and has ended after one more. The
// 0.1 s loop would have ended after 6 frames if it did not repeat.
TEST_F(AudioSourceTest, AClipEndsAfterItsLengthInFramesAndALoopGoesOn) {
    AudioSource* once = source("Once");
    once->clip = tone("half", 0.5);
    once->Play();
    AudioSource* looped = source("Looped");
    looped->clip = tone("loop", 0.1);
    looped->loop = true;
    looped->Play();
    frames(29);
    EXPECT_TRUE(once->isPlaying());
    frames(1);
    EXPECT_FALSE(once->isPlaying());
    frames(100);
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
}

// The 120 paused frames are twice the clip's length, yet its time stays at 0.5 s, and the 30
// frames after UnPause play exactly the half that was left.
TEST_F(AudioSourceTest, PausedCountsAsPlayingAndStandsStill) {
    AudioSource* s = source();
    s->clip = tone("music", 1.0);
    s->Play();
    frames(30);
    s->Pause();
    frames(120);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->UnPause();
    EXPECT_FALSE(s->isPaused());
    frames(30);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAtTheSourcesVolumeAndStopWithIt) {
    AudioSource* s = source();
    s->volume = 0.5f;
    s->clip = tone("bed", 2.0);
    s->Play();
    s->PlayOneShot(tone("shot", 1.0), 0.8f);
    // A null clip starts nothing, which is why the log below holds two entries and not three.
    s->PlayOneShot(nullptr, 1.f);
    const auto played = log();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].clip, "shot");
    // The source's volume times the one-shot's own: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(played[1].volume, 0.4f, 1e-6f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::mixer().activeVoices(), 0);
}

// No clip is set on the source; the one-shot alone counts as playing, for 0.25 s or 15 frames.
TEST_F(AudioSourceTest, AOneShotAloneMakesTheSourcePlaying) {
    AudioSource* s = source();
    s->PlayOneShot(tone("line", 0.25), 1.f);
    EXPECT_TRUE(s->isPlaying());
    frames(15);
    EXPECT_FALSE(s->isPlaying());
}

// The clips and flags are set after the components are added but before end_build, and playing on
// awake has to see them. The single log entry shows that the source with playOnAwake off was never
// started.
TEST_F(AudioSourceTest, PlayOnAwakeAndDeactivationStops) {
    World::get().begin_build();
    AudioSource* s = source();
    s->clip = tone("ambience", 5.0);
    s->loop = true;
    AudioSource* silent = source("Silent");
    silent->playOnAwake = false;
    silent->clip = tone("never", 1.0);
    World::get().end_build();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(silent->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(log().size(), 1u);
    EXPECT_TRUE(log()[0].loop);
}

TEST_F(AudioSourceTest, DestroyedSourcesAndAResetLeaveNoVoices) {
    AudioSource* s = source();
    s->clip = tone("a", 3.0);
    s->Play();
    // The voices are counted after a frame has run, while World::reset below must end them with no
    // frame in between.
    Destroy(s->gameObject());
    frames(1);
    EXPECT_EQ(Audio::mixer().activeVoices(), 0);
    source()->PlayOneShot(tone("b", 3.0));
    World::reset();
    EXPECT_EQ(Audio::mixer().activeVoices(), 0);
    EXPECT_TRUE(log().empty());
}

// The listener is at the origin and the source 10 away with a minimum distance of 1, so its volume
// is 1 / 10 = 0.1. The second source keeps the default blend and is not dimmed at the same
// distance. The log holds the volume at the start, so the listener must exist before the sounds
// are played.
TEST_F(AudioSourceTest, ThreeDVolumeComesFromTheListenersPosition) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* s = source("Far", {0, 0, 10});
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->PlayOneShot(tone("far", 1.0));
    AudioSource* flat = source("Flat", {0, 0, 10});
    flat->PlayOneShot(tone("flat", 1.0));
    EXPECT_NEAR(log()[0].volume, 0.1f, 1e-5f);
    EXPECT_NEAR(log()[1].volume, 1.f, 1e-6f);
}

TEST_F(AudioSourceTest, MasterVolumeIsTheMixers) {
    AudioListener::set_volume(0.3f);
    EXPECT_FLOAT_EQ(Audio::mixer().masterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.3f);
}
