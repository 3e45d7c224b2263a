/*
 * Registers the listener with the audio service on Awake and, when asked, derives its velocity
 * from how far its transform moved since an earlier frame.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void AudioListener::Awake() {
    Audio::add_listener(this);
    lastPosition_ = transform()->position();
    lastFrame_ = Time::frameCount;
}

void AudioListener::set_volume(float v) { Audio::SetMasterVolume(v); }
float AudioListener::volume() { return Audio::MasterVolume(); }

Hearer AudioListener::hearer() {
    const Vector3 here = transform()->position();
    // Once a frame, however many sources ask.
    if (Time::frameCount != lastFrame_) {
        // At deltaTime 0 the previous velocity stays, because the division would give infinity or
        // NaN.
        if (Time::deltaTime > 0.f) velocity_ = (here - lastPosition_) / Time::deltaTime;
        lastPosition_ = here;
        lastFrame_ = Time::frameCount;
    }
    return {here, transform()->rotation(), velocity_};
}

} // namespace engine
