#pragma once
// Audio: the engine's sound service: the one shared mixer, the clip library, master volume and the sound device.
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"

namespace engine {

class AudioListener;
class AudioSource;

class Audio {
public:
    // The mixer every source plays on. The first call installs the per-frame hook that moves 3D sources and,
    // while no sound device pulls the mixer, advances it by the frame's real time.
    static Mixer& mixer();
    static ClipLibrary& clips();

    // The master volume (what AudioListener.volume is in other engines), 0..1.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Opens the sound card on the shared mixer; from then on the card, not the frame, moves the voices.
    // A failure is not fatal: the game goes on silent and headless advancing continues.
    static bool OpenDevice();
    static void CloseDevice();
    static bool DeviceOpen();

    // The listener that 3D sources are heard from: the first active and enabled one, or none.
    static AudioListener* listener();

    // The per-frame pass (run by the hook): sources follow the listener, then the headless advance.
    static void Update();

    // Bookkeeping of the components themselves.
    static void add_source(AudioSource* s);
    static void add_listener(AudioListener* l);
};

} // namespace engine
