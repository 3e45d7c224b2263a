#include "game/frame/Audio_Suffle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/storage/Prefs.h"

using namespace engine;

void Audio_Suffle::Start() { audioSource = GetComponent<AudioSource>(); }

void Audio_Suffle::Update() {
    // A paused source counts as playing, so pausing the music does not skip to another clip.
    if (audioSource && !audioSource->isPlaying()) Suffle_AudioClip();
}

void Audio_Suffle::Suffle_AudioClip() {
    previousClip = Prefs::GetInt("clip", 0);
    const int count = int(audioClips.size());
    // No clip: nothing to play. One clip: the no-repeat draw could never end, so it plays again.
    if (count == 0 || !audioSource) return;
    int next = 0;
    if (count > 1) {
        do next = Random::Range(Random::stream("music"), 0, count);
        while (next == previousClip);
    }
    Prefs::SetInt("clip", next);
    audioSource->clip = audioClips[size_t(next)];
    audioSource->Play();
}

void Audio_Suffle::reflect(Reflect& r) {
    r.field("audioSource", audioSource);
    r.property("audioClips", [this] {
        std::string names;
        for (const auto& c : audioClips) names += (names.empty() ? "" : ",") + (c ? c->name() : std::string("none"));
        return names;
    });
    r.field("previousClip", previousClip);
    r.method("Suffle_AudioClip", &Audio_Suffle::Suffle_AudioClip);
}
