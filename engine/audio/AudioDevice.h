#pragma once
// AudioDevice: the sound card through SDL, pulling 48 kHz stereo float from a mixer on SDL's audio thread.
#include <cstdint>

namespace engine {

class Mixer;

class AudioDevice {
public:
    explicit AudioDevice(Mixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default device and starts pulling. On failure it logs one warning and returns false;
    // the game goes on silent.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }

private:
    static void callback(void* self, uint8_t* stream, int bytes);

    Mixer& mixer_;
    uint32_t device_ = 0;
    bool subsystem_ = false;
};

} // namespace engine
