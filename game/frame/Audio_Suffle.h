#pragma once
// Plays the music list on its object's source in random order, never the last clip twice in a row, even across runs.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Audio_Suffle : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::ClipPtr> audioClips;
    int previousClip = 0;

    void Start() override;
    void Update() override;
    void Suffle_AudioClip();

    void reflect(engine::Reflect& r) override;
};
