/*
 * Holds a fixed array of voices and moves them along their clips, either adding their samples into
 * a buffer in mix or just counting time in advance. Callers hold ids, not voices: an id that no
 * longer matches a slot is simply not found, so calls on ended or stolen voices have no effect.
 * The public methods that touch changing state take the mutex, while helpers such as find,
 * freeVoice and mixVoice expect it to be held, since a std::mutex cannot be locked twice by one
 * thread.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// NaN needs its own case because clamping does not remove it, and one NaN volume would spoil the
// whole mixed sum.
float clampOr(float v, float lo, float hi, float otherwise) { return std::isnan(v) ? otherwise : std::clamp(v, lo, hi); }

VoiceParams sane(VoiceParams p) {
    p.volume = clampOr(p.volume, 0.f, 1.f, 0.f);
    p.pitch = clampOr(p.pitch, 0.f, 10.f, 1.f);
    p.pan = clampOr(p.pan, -1.f, 1.f, 0.f);
    return p;
}

constexpr size_t kLogCap = 10000;
} // namespace

// At least one voice must exist, because freeVoice dereferences the smallest element it finds.
Mixer::Mixer(int voices, int sampleRate) : voices_(size_t(std::max(1, voices))), rate_(std::max(1, sampleRate)) {}

Mixer::Voice* Mixer::find(int voice) {
    // Free slots carry id 0, so a search for 0 would return one of them as if it were playing.
    if (voice == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(int voice) const { return const_cast<Mixer*>(this)->find(voice); }

Mixer::Voice& Mixer::freeVoice() {
    for (Voice& v : voices_)
        if (v.id == 0) return v;
    // Steal: a one-shot rather than a loop (music and engines must not drop out for a footstep), then the
    // quietest, then the oldest.
    auto victim = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
        // A one-shot sorts before a loop whatever their volumes: one at 0.9 is taken before a loop
        // at 0.1. Volume and age decide only between voices of the same sort.
        if (a.params.loop != b.params.loop) return !a.params.loop;
        if (a.params.volume != b.params.volume) return a.params.volume < b.params.volume;
        return a.order < b.order;
    });
    *victim = Voice{};
    return *victim;
}

int Mixer::play(ClipPtr clip, VoiceParams params) {
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    Voice& v = freeVoice();
    v.id = nextId_;
    // Wraps to 1, not 0, since 0 means no voice.
    nextId_ = nextId_ == INT_MAX ? 1 : nextId_ + 1;
    v.params = sane(params);
    v.position = 0;
    v.order = started_++;
    // Drops the oldest 5000 records at once, so a full log is not shifted on each new play.
    if (log_.size() >= kLogCap) log_.erase(log_.begin(), log_.begin() + kLogCap / 2);
    // Reads the clip's name, so it has to come before the pointer is moved into the voice.
    log_.push_back({frames_, double(frames_) / rate_, clip->name(), v.params.volume, v.params.pitch, v.params.loop});
    v.clip = std::move(clip);
    return v.id;
}

void Mixer::stop(int voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) *v = Voice{};
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) v = Voice{};
}

bool Mixer::setParams(int voice, VoiceParams params) {
    std::lock_guard lock(mutex_);
    Voice* v = find(voice);
    if (!v) return false;
    v->params = sane(params);
    return true;
}

VoiceParams Mixer::params(int voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v ? v->params : VoiceParams{};
}

bool Mixer::isPlaying(int voice) const {
    std::lock_guard lock(mutex_);
    return find(voice) != nullptr;
}

double Mixer::position(int voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v ? v->position / v->clip->sampleRate() : 0.0;
}

void Mixer::setPosition(int voice, double seconds) {
    std::lock_guard lock(mutex_);
    // play refuses clips without frames, so the upper bound is at least 0 and the last frame is
    // the furthest a seek can reach.
    if (Voice* v = find(voice))
        v->position = std::clamp(seconds * v->clip->sampleRate(), 0.0, double(v->clip->frames() - 1));
}

int Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = clampOr(volume, 0.f, 1.f, 0.f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

int64_t Mixer::framesDone() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

std::vector<PlayRecord> Mixer::playLog() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void Mixer::clearPlayLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

// Clip frames per output frame: a 24000 Hz clip at pitch 1 in a 48000 Hz mixer moves by 0.5, and
// at pitch 2 by 1.
double Mixer::step(const Voice& v) const { return double(v.params.pitch) * v.clip->sampleRate() / rate_; }

bool Mixer::move(Voice& v, double frames) const {
    if (v.params.paused) return true;
    v.position += frames * step(v);
    const double length = v.clip->frames();
    if (v.position < length) return true;
    if (!v.params.loop) return false;
    // The remainder covers several turns in one long step: position 250 in a clip of 100 frames
    // becomes 50.
    v.position = std::fmod(v.position, length);
    return true;
}

void Mixer::mixVoice(Voice& v, float* out, int frames) const {
    const double inc = step(v);
    // The position is left alone, so a paused voice resumes exactly where it stopped.
    if (v.params.paused || inc <= 0) return;
    const auto samples = v.clip->samples();
    const int channels = v.clip->channels();
    const int length = v.clip->frames();
    const bool loop = v.params.loop;
    // Panning lowers the far side and never raises the near one: pan 0.5 gives left 0.5 and right
    // 1, and the centre gives both sides the full volume.
    const float left = v.params.volume * std::min(1.f, 1.f - v.params.pan);
    const float right = v.params.volume * std::min(1.f, 1.f + v.params.pan);
    // Linear interpolation between a frame and the next; past the end a loop reads its start, a one-shot silence.
    auto sampleAt = [&](int frame, int channel) -> float {
        // pos stays below length, so this happens just for the following frame when the current
        // one is the last.
        if (frame >= length) {
            if (!loop) return 0.f;
            frame -= length;
        }
        // A mono clip has no channel 1, so both sides read channel 0.
        return samples[size_t(frame * channels + std::min(channel, channels - 1))];
    };
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        const int frame = int(pos);
        const float t = float(pos - frame);
        const float l0 = sampleAt(frame, 0), l1 = sampleAt(frame + 1, 0);
        const float r0 = sampleAt(frame, 1), r1 = sampleAt(frame + 1, 1);
        out[2 * i] += (l0 + (l1 - l0) * t) * left;
        out[2 * i + 1] += (r0 + (r1 - r0) * t) * right;
        pos += inc;
        if (pos >= length) {
            if (!loop) {
                v = Voice{};
                return;
            }
            pos = std::fmod(pos, double(length));
        }
    }
    v.position = pos;
}

void Mixer::mix(float* stereoOut, int frames) {
    if (frames <= 0) return;
    std::fill(stereoOut, stereoOut + 2 * size_t(frames), 0.f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id != 0) mixVoice(v, stereoOut, frames);
    // Master volume is applied to the sum before clipping: two voices at 0.8 add up to 1.6, which
    // a master of 0.5 brings to 0.8 undistorted, while a master of 1 clips it to 1.
    for (int i = 0; i < 2 * frames; ++i) stereoOut[i] = std::clamp(stereoOut[i] * master_, -1.f, 1.f);
    frames_ += frames;
}

void Mixer::advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    pendingFrames_ += seconds * rate_;
    // A hair of slack so a time made from a whole number of frames is not rounded down a frame.
    const double whole = std::floor(pendingFrames_ + 1e-6);
    // The remainder carries over: steps of 0.4 frames move nothing twice, then one frame on the
    // third call with 0.2 left. Without it, short steps would never advance a voice.
    pendingFrames_ -= whole;
    for (Voice& v : voices_)
        if (v.id != 0 && !move(v, whole)) v = Voice{};
    frames_ += int64_t(whole);
}

} // namespace engine
