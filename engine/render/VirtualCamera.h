#pragma once
// VirtualCamera: one way to frame the scene (a follow rig behind a target); the live one drives the main camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraNoise.h"

namespace engine {

struct CameraPose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float fieldOfView = 60.f;
};

class VirtualCamera : public Component {
public:
    // The live camera is the enabled one (on an active object) of highest priority; of equals, the last enabled.
    int priority = 10;
    // Without a target the camera stays where its own object is.
    Ref<Transform> follow;
    // In the target's frame: x to the right shoulder, y up, z forward.
    Vector3 shoulderOffset{0.5f, 0.f, 0.f};
    float cameraDistance = 4.f;
    float fieldOfView = 60.f;
    CameraNoise noise;

    bool is_engine_component() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;
    void reflect(Reflect& r) override;

    // Where this camera puts the view now, without noise.
    CameraPose pose() const;
    // The same with the noise at game time `t`.
    CameraPose shakenPose(float t) const;

    bool isLive() const { return Live() == this; }
    static VirtualCamera* Live();

private:
    static inline std::vector<Ref<VirtualCamera>> enabled_;   // in the order they were enabled
};

} // namespace engine
