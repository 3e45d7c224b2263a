// A particle stream: while on and playing it sends out its rate of particles a second, which live out their
// lifetime; switched off or stopped it sends none.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

struct ParticleStreamTest : ::testing::Test {
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        World::reset();
        ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
        ps->loop = true;
        ps->emission.rateOverTime = 30;
        ps->startLifetime = 0.5f;
    }
    void TearDown() override { World::reset(); }
    static void seconds(float s) {
        for (int i = 0; i < int(s / 0.02f + 0.5f); ++i) World::get().frame(0.02f);
    }
};

TEST_F(ParticleStreamTest, OnAndPlayingItSendsItsRate) {
    struct Step {
        bool play, on;
        float rate;
        float streamed;   // after one more second
    };
    const Step steps[] = {{false, true, 30, 0}, {true, true, 30, 30}, {true, false, 30, 30}, {true, true, 50, 80}};
    for (const Step& s : steps) {
        if (s.play && !ps->isPlaying()) ps->Play();
        ps->emission.enabled = s.on;
        ps->emission.rateOverTime = s.rate;
        seconds(1);
        EXPECT_NEAR(ps->streamed, s.streamed, 1e-2f) << s.rate << " " << s.on;
    }
    // Half a second of life at 50 a second: about 25 in the air.
    EXPECT_NEAR(float(ps->particles().size()), 25, 2);
    ps->emission.enabled = false;
    seconds(0.6f);
    EXPECT_TRUE(ps->particles().empty());
}

} // namespace
