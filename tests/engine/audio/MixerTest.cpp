/*
 * Checks the mixer's voices: how long they last, how they sum into stereo output, which one gives
 * way when all are busy, and what the play log keeps. Time moves on either by mix, which fills a
 * buffer, or by advance, which produces no sound. The BothWays tests run each case through both,
 * so that voices end on the same frame with or without a device. Each test has its own mixer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {
constexpr int kRate = 48000;

// With every sample equal, an output value shows the gain directly, wherever in the clip it was
// read.
ClipPtr constant(const char* name, int frames, float value = 0.5f) {
    return std::make_shared<const AudioClip>(name, std::vector<float>(size_t(frames), value));
}

// Sample i has the value i / frames, so an output value tells which position was read.
ClipPtr ramp(int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[size_t(i)] = float(i) / float(frames);
    return std::make_shared<const AudioClip>("ramp", std::move(s));
}

// Runs the mixer on by `frames`, either producing output (as the device does) or headless.
void run(Mixer& m, int frames, bool headless) {
    // advance takes seconds and mix takes frames, hence the division. The mix buffer holds two
    // floats a frame, left then right.
    if (headless) {
        m.advance(double(frames) / kRate);
        return;
    }
    std::vector<float> out(2 * size_t(frames));
    m.mix(out.data(), frames);
}

// The parameter is run's headless flag.
class BothWays : public ::testing::TestWithParam<bool> {};
} // namespace

TEST_P(BothWays, OneShotEndsAfterItsLength) {
    Mixer m;
    const int voice = m.play(constant("tick", 4800));
    run(m, 4799, GetParam());
    EXPECT_TRUE(m.isPlaying(voice));
    EXPECT_NEAR(m.position(voice), 4799.0 / kRate, 1e-9);
    run(m, 1, GetParam());
    EXPECT_FALSE(m.isPlaying(voice));
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST_P(BothWays, LoopKeepsPlayingAndWraps) {
    Mixer m;
    const int voice = m.play(constant("hum", 4800), {.loop = true});
    // Ten whole rounds and half of another, so the position is 2400 / 48000 = 0.05 s.
    run(m, 4800 * 10 + 2400, GetParam());
    EXPECT_TRUE(m.isPlaying(voice));
    EXPECT_NEAR(m.position(voice), 0.05, 1e-6);
}

// A clip of 4800 frames lasts 4800 / pitch of them: 2400 at 2, 9600 at 0.5, 3200 at 1.5. It must
// still play one frame before that.
TEST_P(BothWays, PitchChangesHowLongAClipLasts) {
    struct Case { float pitch; int lastFrame; };
    for (const Case c : {Case{2.f, 2400}, Case{0.5f, 9600}, Case{1.5f, 3200}}) {
        Mixer m;
        const int voice = m.play(constant("tick", 4800), {.pitch = c.pitch});
        run(m, c.lastFrame - 1, GetParam());
        EXPECT_TRUE(m.isPlaying(voice)) << c.pitch;
        run(m, 1, GetParam());
        EXPECT_FALSE(m.isPlaying(voice)) << c.pitch;
    }
}

// 1440 frames put the voice at 0.03 s, and a whole second of pause must not move it. That leaves
// 4800 - 1440 = 3360 frames, run as 3359 and 1 to find the exact end.
TEST_P(BothWays, PausedVoiceCountsAsPlayingAndHoldsItsPlace) {
    Mixer m;
    const int voice = m.play(constant("tick", 4800));
    run(m, 1440, GetParam());
    m.setParams(voice, {.paused = true});
    run(m, kRate, GetParam());
    EXPECT_TRUE(m.isPlaying(voice));
    EXPECT_NEAR(m.position(voice), 0.03, 1e-9);
    // Default parameters have paused off, so this resumes the voice.
    m.setParams(voice, {});
    run(m, 3359, GetParam());
    EXPECT_TRUE(m.isPlaying(voice));
    run(m, 1, GetParam());
    EXPECT_FALSE(m.isPlaying(voice));
}

INSTANTIATE_TEST_SUITE_P(Mixer, BothWays, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Headless" : "Mixed"; });

TEST(Mixer, PausedVoiceIsSilent) {
    Mixer m;
    m.play(constant("tick", 4800), {.paused = true});
    // Filled with ones so that the zeros prove mix writes the buffer even when nothing sounds.
    std::vector<float> out(2 * 256, 1.f);
    m.mix(out.data(), 256);
    for (float s : out) EXPECT_EQ(s, 0.f);
}

TEST(Mixer, VolumePanAndMasterScaleTheOutput) {
    struct Case { float volume, pan, master, left, right; };
    // The samples are 0.5. Pan only lowers the side turned away from: at 0.5 the right stays at
    // 0.5 and the left falls to 0.5 * (1 - 0.5) = 0.25, and at -1 the right is 0.
    for (const Case c : {Case{1, 0, 1, 0.5f, 0.5f}, Case{1, 0, 0.5f, 0.25f, 0.25f}, Case{0.5f, 0, 0.5f, 0.125f, 0.125f},
                         Case{1, -1, 1, 0.5f, 0}, Case{1, 0.5f, 1, 0.25f, 0.5f}, Case{1, 0, 0, 0, 0}}) {
        Mixer m;
        m.setMasterVolume(c.master);
        m.play(constant("dc", 4800), {.volume = c.volume, .pan = c.pan});
        std::vector<float> out(2 * 64);
        m.mix(out.data(), 64);
        // Indices 20 and 21 are the left and right of frame 10.
        EXPECT_FLOAT_EQ(out[20], c.left) << c.volume << " " << c.pan << " " << c.master;
        EXPECT_FLOAT_EQ(out[21], c.right) << c.volume << " " << c.pan << " " << c.master;
    }
}

TEST(Mixer, VoicesAddAndTheSumIsClamped) {
    Mixer m;
    for (int i = 0; i < 3; ++i) m.play(constant("dc", 4800));
    std::vector<float> out(2 * 8);
    m.mix(out.data(), 8);
    EXPECT_FLOAT_EQ(out[0], 1.f); // 1.5 clamped
    m.setMasterVolume(0.5f);
    m.mix(out.data(), 8);
    // The master volume applies before the clamp: 1.5 * 0.5 = 0.75, where clamping first would
    // give 0.5.
    EXPECT_FLOAT_EQ(out[0], 0.75f);
}

// At half pitch, frame i reads position i / 2, so odd frames fall between two samples. Frame 3
// reads 1.5 and must give 0.015, the mean of 0.01 and 0.02.
TEST(Mixer, PitchResamplesLinearly) {
    Mixer m;
    const auto clip = ramp(100);
    m.play(clip, {.pitch = 0.5f});
    std::vector<float> out(2 * 20);
    m.mix(out.data(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(out[2 * size_t(i)], 0.5f * float(i) / 100.f, 1e-6) << i;
}

TEST(Mixer, LoopReadsItsStartAgainAfterItsEnd) {
    Mixer m;
    m.play(ramp(100), {.loop = true});
    std::vector<float> out(2 * 250);
    m.mix(out.data(), 250);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.f);
    // After two rounds of 100, frame 237 reads sample 37.
    EXPECT_FLOAT_EQ(out[2 * 237], 0.37f);
}

TEST(Mixer, ABusyMixerStealsOneShotsBeforeLoopsThenTheQuietestThenTheOldest) {
    struct Case { std::vector<VoiceParams> busy; int stolen; };
    // With four voices the fifth sound must take one. First, two are equally quiet at 0.2 and the
    // older goes. Second, all are equal and the oldest goes. Third, the loop at 0.1 is kept
    // although it is quietest, and the one-shot at 0.9 goes. Fourth, there are only loops, so the
    // older of the two at 0.5 goes.
    const std::vector<Case> cases{
        {{{.volume = 1}, {.volume = 0.2f}, {.volume = 1}, {.volume = 0.2f}}, 1},
        {{{.volume = 1}, {.volume = 1}, {.volume = 1}, {.volume = 1}}, 0},
        {{{.volume = 0.1f, .loop = true}, {.volume = 1}, {.volume = 0.9f}, {.volume = 1}}, 2},
        {{{.volume = 1, .loop = true}, {.volume = 0.5f, .loop = true}, {.volume = 1, .loop = true},
          {.volume = 0.5f, .loop = true}},
         1},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        Mixer m(4);
        std::vector<int> ids;
        for (const VoiceParams& p : cases[k].busy) ids.push_back(m.play(constant("busy", 48000), p));
        const int fresh = m.play(constant("new", 48000));
        EXPECT_TRUE(m.isPlaying(fresh)) << k;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m.isPlaying(ids[size_t(i)]), i != cases[k].stolen) << k << " " << i;
        m.stop(ids[size_t(cases[k].stolen)]); // a stolen voice's id no longer reaches the new sound
        EXPECT_TRUE(m.isPlaying(fresh)) << k;
    }
}

TEST(Mixer, HasAtLeastFortyEightVoices) {
    Mixer m;
    std::vector<int> ids;
    for (int i = 0; i < 48; ++i) ids.push_back(m.play(constant("v", 4800)));
    for (int id : ids) EXPECT_TRUE(m.isPlaying(id));
}

// Id 0 stands for no voice. A null or empty clip returns it and leaves no entry in the log, and
// setParams reports false for an id it does not know.
TEST(Mixer, NothingToPlayGivesNoVoice) {
    Mixer m;
    EXPECT_EQ(m.play(nullptr), 0);
    EXPECT_EQ(m.play(constant("empty", 0)), 0);
    EXPECT_FALSE(m.isPlaying(0));
    EXPECT_FALSE(m.setParams(12345, {}));
    EXPECT_TRUE(m.playLog().empty());
}

TEST(Mixer, OutOfRangeParametersAreClamped) {
    Mixer m;
    // Volume is limited to 1 and a negative pitch to 0. NaN compares false with everything, so an
    // ordinary range check may let it through; here it has to become 0.
    const int voice = m.play(constant("dc", 4800), {.volume = 3.f, .pitch = -2.f, .pan = NAN});
    const VoiceParams p = m.params(voice);
    EXPECT_EQ(p.volume, 1.f);
    EXPECT_EQ(p.pitch, 0.f);
    EXPECT_EQ(p.pan, 0.f);
    m.advance(10.0); // pitch 0 stands still
    EXPECT_TRUE(m.isPlaying(voice));
    EXPECT_EQ(m.position(voice), 0.0);
}

TEST(Mixer, PlayLogRecordsEveryStart) {
    Mixer m;
    m.play(constant("door", 4800), {.volume = 0.7f});
    m.advance(0.5);
    m.play(constant("engine", 4800), {.volume = 0.3f, .pitch = 1.2f, .loop = true});
    const auto log = m.playLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clip, "door");
    EXPECT_EQ(log[0].frame, 0);
    EXPECT_FLOAT_EQ(log[0].volume, 0.7f);
    EXPECT_FALSE(log[0].loop);
    EXPECT_EQ(log[1].clip, "engine");
    // The log counts in the mixer's own frames: 0.5 s * 48000 = 24000.
    EXPECT_EQ(log[1].frame, 24000);
    EXPECT_DOUBLE_EQ(log[1].time, 0.5);
    EXPECT_FLOAT_EQ(log[1].pitch, 1.2f);
    EXPECT_TRUE(log[1].loop);
    m.clearPlayLog();
    EXPECT_TRUE(m.playLog().empty());
}

TEST(Mixer, AdvanceKeepsFractionsOfAFrame) {
    Mixer m;
    for (int i = 0; i < 300; ++i) m.advance(1.0 / 144); // 333.33 frames each
    // 300 steps of 333.33 frames make 100000. Dropping the fraction at each call would give only
    // 99900.
    EXPECT_EQ(m.framesDone(), 100000);
}
