#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels, bool loopable)
    : name_(std::move(name)), samples_(std::move(samples)), rate_(std::max(1, sampleRate)),
      channels_(std::clamp(channels, 1, 2)), loopable_(loopable) {
    // A trailing partial frame would make every frame index ambiguous.
    samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

} // namespace engine
