#pragma once
// Mixer: plays clips on a fixed set of voices into a stereo stream, or moves them on headless without output.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct VoiceParams {
    float volume = 1.f; // 0..1
    float pitch = 1.f;  // playback speed, 0..10; 0 holds the voice still and silent
    bool loop = false;
    float pan = 0.f;    // -1 left .. 1 right
    bool paused = false;
};

// One call of Mixer::play, kept for tests.
struct PlayRecord {
    int64_t frame;      // the mixer's frame count when the voice started
    double time;        // the same in seconds
    std::string clip;
    float volume;
    float pitch;
    bool loop;
};

class Mixer {
public:
    static constexpr int kDefaultVoices = 64;

    explicit Mixer(int voices = kDefaultVoices, int sampleRate = AudioClip::kDefaultRate);

    // Starts a voice and returns its id (never 0), or 0 when there is nothing to play. When every voice is busy
    // one is stolen: one-shots before loops, the quietest first, then the oldest.
    int play(ClipPtr clip, VoiceParams params = {});
    void stop(int voice);
    void stopAll();
    // False when the voice is no longer playing.
    bool setParams(int voice, VoiceParams params);
    VoiceParams params(int voice) const;
    // A paused voice counts as playing; a voice that ended, was stopped or was stolen does not.
    bool isPlaying(int voice) const;
    // Seconds into the clip; 0 for a voice that is not playing.
    double position(int voice) const;
    void setPosition(int voice, double seconds);
    int activeVoices() const;
    int voiceCount() const { return int(voices_.size()); }

    void setMasterVolume(float volume);
    float masterVolume() const;

    // Writes `frames` interleaved stereo frames (overwriting), and moves the voices on by as much.
    void mix(float* stereoOut, int frames);
    // Moves the voices on by that much time without output, so ends and loops come when they would.
    void advance(double seconds);

    int sampleRate() const { return rate_; }
    int64_t framesDone() const;

    std::vector<PlayRecord> playLog() const;
    void clearPlayLog();

private:
    struct Voice {
        int id = 0; // 0: free
        ClipPtr clip;
        VoiceParams params;
        double position = 0; // in clip frames
        uint64_t order = 0;  // when it started, for stealing
    };

    Voice* find(int voice);
    const Voice* find(int voice) const;
    Voice& freeVoice();
    double step(const Voice& v) const;
    // Moves one voice on by `frames` output frames; false when it ended.
    bool move(Voice& v, double frames) const;
    void mixVoice(Voice& v, float* out, int frames) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int rate_;
    float master_ = 1.f;
    int nextId_ = 1;
    uint64_t started_ = 0;
    int64_t frames_ = 0;
    double pendingFrames_ = 0; // the fraction of a frame that advance() has not yet moved
    std::vector<PlayRecord> log_;
};

} // namespace engine
