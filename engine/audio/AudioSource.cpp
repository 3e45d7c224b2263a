/*
 * Drives voices of the shared mixer through the ids it hands out, one for the main clip and a list
 * for the one-shots. The public settings reach the mixer as VoiceParams, which paramsFor builds
 * from them and the current 3D mix when a voice starts, then again on each refresh, pause or
 * unpause. A voice can end or be stolen inside the mixer without notice, so prune drops dead ids
 * before the rest are updated. Stop leaves no ids behind, so running it on disable, on destroy and
 * again in the destructor does no harm.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSource::~AudioSource() {
    // A world reset deletes components without their destroy callbacks; the voices must not outlive them.
    Stop();
}

void AudioSource::Awake() {
    Audio::add_source(this);
    lastPosition_ = transform()->position();
}

void AudioSource::OnEnable() {
    // OnDisable has stopped the voices, so enabling again starts the clip from its beginning
    // instead of resuming it.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

SpatialSettings AudioSource::spatial() const {
    return {spatialBlend, minDistance, maxDistance, rolloff, dopplerLevel};
}

SpatialMix AudioSource::currentMix() const {
    if (spatialBlend <= 0.f) return {};
    AudioListener* l = Audio::listener();
    // No ears in the scene: heard as if close by, so a scene without a listener is not silent.
    if (!l) return {};
    return Spatialize(spatial(), transform()->position(), velocity_, l->hearer());
}

VoiceParams AudioSource::paramsFor(const Playing& p, const SpatialMix& mix) const {
    VoiceParams v;
    // A volume of 0.8 with a one-shot scale of 0.5 and a mix gain of 0.5 gives 0.2. Muting sends 0
    // but leaves the voice running, so unmuting picks the clip up further on.
    v.volume = mute ? 0.f : volume * p.scale * mix.gain;
    // A negative pitch becomes 0, which holds the voice in place instead of playing it backwards.
    v.pitch = std::max(0.f, pitch * mix.pitch);
    v.pan = mix.pan;
    v.loop = p.loops;
    v.paused = p.paused;
    return v;
}

void AudioSource::Play() {
    Mixer& m = Audio::mixer();
    if (main_.voice) m.stop(main_.voice);
    // Also clears the paused flag, so playing on a paused source starts the new clip unpaused.
    main_ = {};
    if (!clip) return;
    // Set before paramsFor runs, which reads the loop flag from main_ and not from the field.
    main_.loops = loop;
    main_.voice = m.play(clip, paramsFor(main_, currentMix()));
}

void AudioSource::PlayOneShot(ClipPtr c, float volumeScale) {
    if (!c) return;
    prune();
    Playing p{0, volumeScale, false};
    p.voice = Audio::mixer().play(std::move(c), paramsFor(p, currentMix()));
    // The mixer returns 0 for a clip without frames; such an entry has no voice to follow.
    if (p.voice) oneShots_.push_back(p);
}

void AudioSource::Stop() {
    Mixer& m = Audio::mixer();
    if (main_.voice) m.stop(main_.voice);
    for (const Playing& p : oneShots_) m.stop(p.voice);
    main_ = {};
    oneShots_.clear();
}

void AudioSource::setPaused(bool on) {
    prune();
    // With no main voice the flag stays false, or isPaused would report a pause with nothing to
    // resume.
    main_.paused = on && main_.voice != 0;
    for (Playing& p : oneShots_) p.paused = on;
    apply(currentMix());
}

void AudioSource::Pause() { setPaused(true); }
void AudioSource::UnPause() { setPaused(false); }

bool AudioSource::isPaused() const {
    return main_.paused || std::any_of(oneShots_.begin(), oneShots_.end(), [](const Playing& p) { return p.paused; });
}

bool AudioSource::isPlaying() const {
    const Mixer& m = Audio::mixer();
    if (main_.voice && m.isPlaying(main_.voice)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Playing& p) { return m.isPlaying(p.voice); });
}

float AudioSource::time() const { return main_.voice ? float(Audio::mixer().position(main_.voice)) : 0.f; }

void AudioSource::set_time(float seconds) {
    if (main_.voice) Audio::mixer().setPosition(main_.voice, seconds);
}

void AudioSource::prune() {
    const Mixer& m = Audio::mixer();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const Playing& p) { return !m.isPlaying(p.voice); }),
                    oneShots_.end());
    // Resets the whole entry, not just the id, so a clip whose voice was stolen while paused no
    // longer counts as paused.
    if (main_.voice && !m.isPlaying(main_.voice)) main_ = {};
}

void AudioSource::refresh() {
    // Game-time velocity, for the Doppler shift: a still game has no motion to hear.
    const Vector3 here = transform()->position();
    if (Time::deltaTime > 0.f) velocity_ = (here - lastPosition_) / Time::deltaTime;
    lastPosition_ = here;
    prune();
    if (main_.voice || !oneShots_.empty()) apply(currentMix());
}

void AudioSource::apply(const SpatialMix& mix) {
    Mixer& m = Audio::mixer();
    // The main clip follows `loop` as it changes; a one-shot never loops.
    main_.loops = loop;
    if (main_.voice) m.setParams(main_.voice, paramsFor(main_, mix));
    for (const Playing& p : oneShots_) m.setParams(p.voice, paramsFor(p, mix));
}

void AudioSource::reflect(Reflect& r) {
    r.property("clip", [this] { return clip ? clip->name() : std::string("none"); });
    r.field("volume", volume);
    r.field("pitch", pitch);
    r.field("loop", loop);
    r.field("mute", mute);
    r.field("playOnAwake", playOnAwake);
    r.field("spatialBlend", spatialBlend);
    r.field("minDistance", minDistance);
    r.field("maxDistance", maxDistance);
    r.field("rolloff", rolloff);
    r.field("dopplerLevel", dopplerLevel);
    r.property("isPlaying", [this] { return isPlaying(); });
    r.property("isPaused", [this] { return isPaused(); });
    r.property("time", [this] { return time(); });
    r.method("Play", &AudioSource::Play);
    r.method("Stop", &AudioSource::Stop);
    r.method("Pause", &AudioSource::Pause);
    r.method("UnPause", &AudioSource::UnPause);
}

} // namespace engine
