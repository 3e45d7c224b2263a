#pragma once
// AudioListener: the ears of the scene, usually on the main camera; 3D sources are heard from here.
#include "engine/audio/Spatial.h"
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    bool is_engine_component() const override { return true; }
    void Awake() override;

    // The master volume, as the listener's volume of other engines.
    static void set_volume(float v);
    static float volume();

    // Where and how the listener hears this frame; the velocity comes from the last frame's position.
    Hearer hearer();

private:
    Vector3 lastPosition_;
    long long lastFrame_ = -1;
    Vector3 velocity_;
};

} // namespace engine
