// The legacy clip player: keyframed tracks, per-frame callbacks, events by function or by reflected name,
// once and looping clips.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Gives the clip a field and a method to reach by reflection. The names registered here must match
// the ones used in the tracks and events.
struct Receiver : Component {
    int calls = 0;
    float level = 0;
    void Ping() { ++calls; }
    void reflect(Reflect& r) override {
        r.field("level", level);
        r.method("Ping", &Receiver::Ping);
    }
};

struct LegacyAnimationTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }

    // A 1 s clip: position x from 0 to 10, the receiver's level from 0 to 1, events at 0, 0.5 and 1.
    static std::shared_ptr<LegacyClip> clip(WrapMode mode, std::vector<std::string>& log) {
        auto c = std::make_shared<LegacyClip>();
        c->name = "Move";
        c->length = 1;
        c->wrapMode = mode;
        // Keys are pairs of time and value, so x runs from 0 to 10 over the second. The next track
        // drives the reflected level field in the same way.
        c->tracks.push_back({"", ClipProperty::LocalPositionX, "", "", {{0, 0}, {1, 10}}});
        c->tracks.push_back({"", ClipProperty::Field, "Receiver", "level", {{0, 0}, {1, 1}}});
        // The log is held by reference, so it must outlive the playing. Times are written with six
        // decimals, as in "0.500000".
        for (float t : {0.f, 0.5f, 1.f}) c->events.push_back({t, "", [&log, t] { log.push_back(std::to_string(t)); }});
        return c;
    }
};

TEST_F(LegacyAnimationTest, TrackEvaluatesStraightLinesAndHoldsItsEnds) {
    PropertyTrack t{"", ClipProperty::LocalScaleX, "", "", {{0.5f, 2}, {1.5f, 4}, {2, 0}}};
    struct Case { float time, value; };
    // Time 1 is halfway between 2 and 4, giving 3, and 1.75 is halfway between 4 and 0, giving 2.
    // Times 0 and 3 lie outside the keys and take the nearest end value.
    for (Case c : {Case{0, 2}, Case{0.5f, 2}, Case{1, 3}, Case{1.75f, 2}, Case{3, 0}})
        EXPECT_FLOAT_EQ(t.Evaluate(c.time), c.value) << c.time;
    // A track without keys gives 0.
    EXPECT_FLOAT_EQ(PropertyTrack{}.Evaluate(1), 0);
}

TEST_F(LegacyAnimationTest, OnceClipSamplesFiresEachEventOnceAndStops) {
    GameObject* o = GameObject::Create("O");
    auto* rec = o->AddComponent<Receiver>();
    auto* anim = o->AddComponent<LegacyAnimation>();
    std::vector<std::string> log;
    anim->clip = clip(WrapMode::Once, log);
    ASSERT_TRUE(anim->Play());
    anim->Advance(0.25f);
    EXPECT_FLOAT_EQ(o->transform()->localPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(rec->level, 0.25f);
    EXPECT_TRUE(anim->Play());   // already playing: goes on
    EXPECT_FLOAT_EQ(anim->time(), 0.25f);
    anim->Advance(0.25f);
    // Goes far past the end: the clip stops, but its last pose is written and the event at 1 still
    // fires.
    anim->Advance(2);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(o->transform()->localPosition().x, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"0.000000", "0.500000", "1.000000"}));
    // A stopped clip ignores further time, so no event repeats.
    anim->Advance(1);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(LegacyAnimationTest, LoopingClipWrapsAndFiresAgain) {
    GameObject* o = GameObject::Create("O");
    o->AddComponent<Receiver>();
    auto* anim = o->AddComponent<LegacyAnimation>();
    std::vector<std::string> log;
    anim->clip = clip(WrapMode::Loop, log);
    anim->Play();
    // One step covers the whole first pass and a quarter of the second. It fires the three events
    // of the first pass and then the one at 0 again, leaving the time at 0.25.
    anim->Advance(1.25f);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(anim->time(), 0.25f, 1e-5f);
    EXPECT_EQ(log, (std::vector<std::string>{"0.000000", "0.500000", "1.000000", "0.000000"}));
}

TEST_F(LegacyAnimationTest, NamedEventsCallReflectedOperationsAndCallbacksSeeNormalizedTime) {
    GameObject* o = GameObject::Create("O");
    auto* rec = o->AddComponent<Receiver>();
    auto* anim = o->AddComponent<LegacyAnimation>();
    auto c = std::make_shared<LegacyClip>();
    c->name = "Pulse";
    c->length = 2;
    std::vector<float> seen;
    c->onSample = [&](GameObject&, float t) { seen.push_back(t); };
    c->events.push_back({1, "Ping", nullptr});
    // No such method is registered. The clip must still play to its end, as the last sample at 1
    // shows.
    c->events.push_back({2, "Missing", nullptr});
    anim->AddClip(c);
    EXPECT_FALSE(anim->Play("Other"));
    ASSERT_TRUE(anim->Play("Pulse"));
    anim->Advance(1);
    anim->Advance(1);
    EXPECT_EQ(rec->calls, 1);
    // Two advances give three samples because the start is sampled too. The values are fractions
    // of the 2 s length, not seconds.
    EXPECT_EQ(seen, (std::vector<float>{0, 0.5f, 1}));
}

TEST_F(LegacyAnimationTest, PlaysItsDefaultClipWhenEnabledOnGameTime) {
    GameObject* o = GameObject::Create("O");
    o->AddComponent<Receiver>();
    // Kept inactive until the clip is set, because activation is what starts the default clip.
    o->SetActive(false);
    auto* anim = o->AddComponent<LegacyAnimation>();
    std::vector<std::string> log;
    anim->clip = clip(WrapMode::Once, log);
    o->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("Move"));
    for (int i = 0; i < 30; ++i) World::get().frame(1.f / 60);
    // 30 frames are half a second, so x is near 5. The tolerance of 0.2 allows for one frame's
    // movement, about 0.17.
    EXPECT_NEAR(o->transform()->localPosition().x, 5, 0.2f);
    o->SetActive(false);
    EXPECT_FALSE(anim->isPlaying());
}

} // namespace
