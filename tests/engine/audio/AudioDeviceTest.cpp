/*
 * Opens an audio device on SDL's dummy driver and on a driver that does not exist, choosing each
 * through an environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before setenv, which may overwrite the text getenv points to. had_
    // tells a variable that was empty from one that was not set.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Counts over the whole log, so callers compare the number before and after.
size_t warnings() {
    size_t n = 0;
    for (const auto& line : Log::lines()) n += line.level == LogLevel::Warning;
    return n;
}
} // namespace

TEST(AudioDevice, OpensTheDummyDriver) {
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    Mixer mixer;
    AudioDevice device(mixer);
    EXPECT_TRUE(device.open());
    EXPECT_TRUE(device.isOpen());
    device.close();
    EXPECT_FALSE(device.isOpen());
}

TEST(AudioDevice, AFailedOpenWarnsOnceAndTheMixerGoesOn) {
    ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
    Mixer mixer;
    AudioDevice device(mixer);
    const size_t before = warnings();
    EXPECT_FALSE(device.open());
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(warnings(), before + 1);
    EXPECT_TRUE(Log::contains("playing silent"));
    // 480 samples last 0.01 s at 48000 a second, so advancing 0.02 s ends the voice without any
    // device.
    const int voice = mixer.play(std::make_shared<const AudioClip>("tick", std::vector<float>(480, 0.5f)));
    mixer.advance(0.02);
    EXPECT_FALSE(mixer.isPlaying(voice));
}
