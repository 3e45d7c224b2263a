/*
 * Connects the mixer to the sound card through SDL. Opening starts the audio subsystem, then a
 * device, then playback; from there SDL calls back from its own thread whenever it needs samples,
 * and the mixer fills them in. Closing undoes these steps in reverse.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {

AudioDevice::AudioDevice(Mixer& mixer) : mixer_(mixer) {}

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open() {
    if (isOpen()) return true;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silent");
            return false;
        }
        subsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer always sees this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        Log::warning(std::string("audio: could not open the sound device (") + SDL_GetError() + "); playing silent");
        // Gives the subsystem back and clears the flag, so a later open starts from the beginning
        // and close does not release it twice.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    // SDL opens devices paused; the callback is not asked for sound until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a callback in progress
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

void AudioDevice::callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // SDL counts bytes while the mixer takes frames of two floats: 8192 bytes are 1024 frames.
    device->mixer_.mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

} // namespace engine
