#pragma once
// A test tool: releasing the left mouse button over a ragdoll's character throws it from the camera, harder the
// longer the button was held.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

class RagDoll_Shoot : public engine::Component {
public:
    float _maximumForce = 600;
    float _maximumForceTime = 1;
    float _timeMouseButtonDown = 0;
    engine::Ref<engine::Camera> _camera;
    // A press that began on an on-screen control (the look pad, a button) belongs to it, not to this tool.
    bool _pressOnControls = false;

    void Update() override;

    // The ray from the camera through a screen point (pixels, origin bottom-left): its direction, unit length.
    static engine::Vector3 ScreenRayDirection(const engine::Camera& camera, engine::Vector2 screenPoint);

    void reflect(engine::Reflect& r) override {
        r.field("_maximumForce", _maximumForce);
        r.field("_maximumForceTime", _maximumForceTime);
        r.field("_camera", _camera);
    }
};
