#pragma once
// WavFile: writes a clip as a 16-bit PCM WAV file, for listening to and measuring the synthesized sounds.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavFile {
public:
    // False when the file cannot be written.
    static bool save(const std::string& path, const AudioClip& clip);
};

} // namespace engine
