#pragma once
// AudioClip: a named, immutable block of float samples (interleaved when there is more than one channel).
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kDefaultRate = 48000;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate, int channels = 1,
              bool loopable = false);

    const std::string& name() const { return name_; }
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    // Frames: one sample per channel.
    int frames() const { return int(samples_.size()) / channels_; }
    double length() const { return double(frames()) / rate_; }
    std::span<const float> samples() const { return samples_; }
    // Made to be played looped: the last frame runs on into the first.
    bool loopable() const { return loopable_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int rate_;
    int channels_;
    bool loopable_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
