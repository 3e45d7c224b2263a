#pragma once
// On a weapon-wheel segment: only the wedge itself takes touches, not the corners of its bounding box.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class Wheel_ButtonFix_Collisin_Area : public engine::Component {
public:
    static constexpr float kHitThreshold = 0.1f;

    void Start() override {
        if (auto* img = GetComponent<engine::Image>()) img->alphaHitThreshold = kHitThreshold;
    }
};
