#pragma once
// Spins an object about its own vertical axis from a random start, and bobs a child up and down.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Rotateobject : public engine::Component {
public:
    bool canRotate = true;
    float speed = 90;              // degrees per second
    float floating_Dist = 0.25f;
    float floatingSpeed = 0.25f;
    engine::Ref<engine::Transform> child;
    float y_Offset = 0;

    void Start() override;
    void Update() override;

    void reflect(engine::Reflect& r) override {
        r.field("canRotate", canRotate);
        r.field("speed", speed);
        r.field("floating_Dist", floating_Dist);
        r.field("floatingSpeed", floatingSpeed);
        r.field("y_Offset", y_Offset);
    }

private:
    float startTime_ = 0;
};
