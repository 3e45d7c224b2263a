#include "engine/audio/Audio.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct AudioState {
    Mixer mixer;
    ClipLibrary clips;
    std::unique_ptr<AudioDevice> device;
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioListener>> listeners;
};

// Never destroyed: the sound thread may still pull the mixer while statics go away at exit.
AudioState& state() {
    static AudioState* s = [] {
        auto* st = new AudioState;
        World& w = World::get();
        // Drawing time: after every late callback has moved cameras and objects for this frame.
        w.add_hook(FramePhase::Draw, [] { Audio::Update(); });
        w.add_reset_hook([st] {
            st->mixer.stopAll();
            st->mixer.clearPlayLog();
            st->mixer.setMasterVolume(1.f);
            st->sources.clear();
            st->listeners.clear();
        });
        return st;
    }();
    return *s;
}

template <class T>
void drop_dead(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

} // namespace

Mixer& Audio::mixer() { return state().mixer; }
ClipLibrary& Audio::clips() { return state().clips; }

void Audio::SetMasterVolume(float volume) { mixer().setMasterVolume(volume); }
float Audio::MasterVolume() { return mixer().masterVolume(); }

bool Audio::OpenDevice() {
    AudioState& s = state();
    if (!s.device) s.device = std::make_unique<AudioDevice>(s.mixer);
    return s.device->open();
}

void Audio::CloseDevice() {
    AudioState& s = state();
    if (s.device) s.device->close();
}

bool Audio::DeviceOpen() {
    AudioState& s = state();
    return s.device && s.device->isOpen();
}

AudioListener* Audio::listener() {
    AudioState& s = state();
    for (const auto& l : s.listeners)
        if (l && l->isActiveAndEnabled()) return l.get();
    return nullptr;
}

void Audio::Update() {
    AudioState& s = state();
    drop_dead(s.sources);
    drop_dead(s.listeners);
    // Refreshing may run no game code, but copy anyway: the list is the service's, not the sources'.
    const auto sources = s.sources;
    for (const auto& src : sources)
        if (src) src->refresh();
    if (!DeviceOpen()) s.mixer.advance(Time::unscaledDeltaTime);
}

void Audio::add_source(AudioSource* src) { state().sources.emplace_back(src); }
void Audio::add_listener(AudioListener* l) { state().listeners.emplace_back(l); }

} // namespace engine
