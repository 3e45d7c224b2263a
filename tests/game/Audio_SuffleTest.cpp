// The music shuffler: never the stored clip again, the new index stored, short lists, and clips that end.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/frame/Audio_Suffle.h"
#include "tests/game/SoundTestScene.h"

using namespace engine;

namespace {

struct Audio_SuffleTest : SoundTestScene {
    Audio_Suffle* shuffle = nullptr;
    AudioSource* source = nullptr;

    void make(int clips, double seconds = 1.0) {
        World::get().begin_build();
        GameObject* o = GameObject::Create("BGM");
        source = o->AddComponent<AudioSource>();
        // The source must not start by itself, so that what is heard comes from the shuffler.
        source->playOnAwake = false;
        shuffle = o->AddComponent<Audio_Suffle>();
        for (int i = 0; i < clips; ++i) shuffle->audioClips.push_back(clip("music_" + std::to_string(i), seconds));
        World::get().end_build();
        shuffle->audioSource = source;
    }
    // Finds the source's clip in the list and gives its index, or -1 if it is none of them. It
    // tells which clip is set, not whether it sounds, so isPlaying is checked apart.
    int playing() const {
        for (size_t i = 0; i < shuffle->audioClips.size(); ++i)
            if (source->clip == shuffle->audioClips[i]) return int(i);
        return -1;
    }
};

} // namespace

TEST_F(Audio_SuffleTest, NeverTheStoredClipAndTheNewIndexIsStored) {
    make(3);
    for (int stored : {0, 1, 2}) {
        for (int draw = 0; draw < 6; ++draw) {
            // Set again for each draw, because the draw overwrites it. Even picks from three that
            // ignored the stored index would pass all 18 draws with a chance of (2/3)^18, under
            // 0.1 percent.
            Prefs::SetInt("clip", stored);
            shuffle->Suffle_AudioClip();
            EXPECT_EQ(shuffle->previousClip, stored);
            EXPECT_NE(playing(), stored);
            EXPECT_EQ(Prefs::GetInt("clip", -1), playing());
            EXPECT_TRUE(source->isPlaying());
        }
    }
}

TEST_F(Audio_SuffleTest, AStoredIndexPastTheListLetsAnyClipCome) {
    make(3);
    std::set<int> seen;
    for (int draw = 0; draw < 20; ++draw) {
        // 7 is no index of a list of three, so no clip is ruled out; twenty draws give each of
        // them ample chance to come.
        Prefs::SetInt("clip", 7);
        shuffle->Suffle_AudioClip();
        seen.insert(playing());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(Audio_SuffleTest, OneClipReplaysAndNoClipPlaysNothing) {
    make(1);
    Prefs::SetInt("clip", 0);
    shuffle->Suffle_AudioClip();
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(Prefs::GetInt("clip", -1), 0);
    World::reset();
    make(0);
    frames(5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(played().empty());
}

TEST_F(Audio_SuffleTest, AnEndedClipIsFollowedByADifferentOneAndAPauseIsNotAnEnd) {
    make(2, 0.5);
    frames(1);
    const int first = playing();
    ASSERT_GE(first, 0);
    source->Pause();
    // The pause lasts 60 frames, twice the 30 that are enough to finish the clip afterwards, so a
    // pause taken for an end would already have started a second one.
    frames(60);
    EXPECT_EQ(played().size(), 1u);
    source->UnPause();
    frames(30);
    EXPECT_EQ(played().size(), 2u);
    // With two clips, 1 - first is the other index.
    EXPECT_EQ(playing(), 1 - first);
}
