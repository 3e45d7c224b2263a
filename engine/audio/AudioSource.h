#pragma once
// AudioSource: plays clips from its object on the shared mixer: one main clip, any number of one-shots, 2D or 3D.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Spatial.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    ClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    // 3D settings: 0 blend is plain 2D and ignores the rest.
    float spatialBlend = 0.f;
    float minDistance = 1.f;
    float maxDistance = 500.f;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.f;

    ~AudioSource() override;
    bool is_engine_component() const override { return true; }

    // Starts `clip` from its beginning, replacing the main clip if it was playing.
    void Play();
    // Plays `c` once on top of whatever plays, at `volumeScale` times the source's volume; nothing for no clip.
    void PlayOneShot(ClipPtr c, float volumeScale = 1.f);
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // The main clip or a one-shot is sounding; a paused source counts as playing.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the main clip.
    float time() const;
    void set_time(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void reflect(Reflect& r) override;

    // Applies volume, pitch, mute and the 3D mix to the sounding voices; run once a frame by the audio service.
    void refresh();

private:
    struct Playing {
        int voice = 0;
        float scale = 1.f;
        bool loops = false;
        bool paused = false;
    };
    SpatialSettings spatial() const;
    SpatialMix currentMix() const;
    VoiceParams paramsFor(const Playing& p, const SpatialMix& mix) const;
    void prune();
    void setPaused(bool on);
    void apply(const SpatialMix& mix);

    Playing main_;
    std::vector<Playing> oneShots_;
    Vector3 lastPosition_;
    Vector3 velocity_;
};

} // namespace engine
