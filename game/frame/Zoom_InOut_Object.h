#pragma once
// Pulses an object's scale above its starting scale, on real time so it goes on while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector3.h"

class Zoom_InOut_Object : public engine::Component {
public:
    float zoomSpeed = 1;
    float multiplier = 0.2f;
    engine::Ref<engine::Transform> _object;   // its own transform when none is set
    engine::Vector3 defaultScale{1, 1, 1};

    void Start() override;
    void Update() override;

    void reflect(engine::Reflect& r) override {
        r.field("zoomSpeed", zoomSpeed);
        r.field("multiplier", multiplier);
        r.field("defaultScale", defaultScale);
    }

private:
    float startRealtime_ = 0;
};
