/*
 * Gives each sound test an empty world, a temporary data folder named after the test so that
 * stored prefs do not carry over, and helpers that step time and read or clear the mixer's log.
 */
#pragma once
// A fresh world and data folder for the sound tests, with short named clips and frame stepping.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"

struct SoundTestScene : ::testing::Test {
    static constexpr float kDt = 1.f / 60.f;
    std::filesystem::path dir;

    void SetUp() override {
        engine::World::reset();
        dir = std::filesystem::temp_directory_path() /
              ("citygame-sound-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted earlier run may have left under the same name.
        std::filesystem::remove_all(dir);
        engine::DataDir::set(dir);
        engine::Prefs::reload();
    }
    void TearDown() override {
        engine::World::reset();
        std::filesystem::remove_all(dir);
    }

    static engine::ClipPtr clip(const std::string& name, double seconds = 0.2) {
        // A constant level at 48000 samples a second: the default 0.2 s gives 9600 samples.
        return std::make_shared<const engine::AudioClip>(name, std::vector<float>(size_t(seconds * 48000), 0.25f));
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::get().frame(kDt);
    }
    static std::vector<engine::PlayRecord> played() { return engine::Audio::mixer().playLog(); }
    static void forget_played() { engine::Audio::mixer().clearPlayLog(); }
};
