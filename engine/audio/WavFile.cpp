/*
 * Turns a clip's float samples into a 16-bit RIFF file, sending every number through one
 * little-endian helper.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {
void put(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF)); // little-endian whatever the machine
}
} // namespace

bool WavFile::save(const std::string& path, const AudioClip& clip) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const auto samples = clip.samples();
    const uint32_t data = uint32_t(samples.size() * 2);
    const uint32_t channels = uint32_t(clip.channels()), rate = uint32_t(clip.sampleRate());
    f.write("RIFF", 4);
    // The RIFF size omits its own first eight bytes: 44 header bytes less 8 is 36.
    put(f, 36 + data, 4);
    f.write("WAVEfmt ", 8);
    put(f, 16, 4);
    put(f, 1, 2); // PCM
    put(f, channels, 2);
    put(f, rate, 4);
    put(f, rate * channels * 2, 4);
    put(f, channels * 2, 2);
    put(f, 16, 2);
    f.write("data", 4);
    put(f, data, 4);
    // Clamping before the cast keeps loud samples from wrapping: 1.5 becomes 32767 and -1 becomes
    // -32767, stored as bytes 01 80.
    for (float s : samples) put(f, uint32_t(uint16_t(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)))), 2);
    return bool(f.flush());
}

} // namespace engine
