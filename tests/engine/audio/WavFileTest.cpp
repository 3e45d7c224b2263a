/*
 * Saves a four-sample clip to a temporary file, reads it back as raw bytes to check header and
 * samples, and checks that saving to a path that cannot be opened reports failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/WavFile.h"

using namespace engine;

TEST(WavFile, WritesA16BitPcmFile) {
    const auto path = std::filesystem::temp_directory_path() / "citygame_wavfile_test.wav";
    const AudioClip clip("beep", {0.f, 1.f, -1.f, 0.5f});
    ASSERT_TRUE(WavFile::save(path.string(), clip));
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    std::filesystem::remove(path);
    // A 44-byte header, then four samples of two bytes.
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    // Low byte first; the step through uint16_t turns 0x8001 into -32767.
    auto word = [&](size_t at) { return int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8))); };
    EXPECT_EQ(word(22), 1);      // channels
    EXPECT_EQ(word(34), 16);     // bits
    EXPECT_EQ(word(44), 0);
    EXPECT_EQ(word(46), 32767);
    EXPECT_EQ(word(48), -32767);
    // 0.5 * 32767 is 16383.5, so this needs rounding, not truncation.
    EXPECT_EQ(word(50), 16384);
}

TEST(WavFile, AnUnwritablePathFails) {
    EXPECT_FALSE(WavFile::save("/nonexistent-folder/x.wav", AudioClip("x", {0.f})));
}
