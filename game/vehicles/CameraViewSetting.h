#pragma once
// The driving camera's settings for one vehicle: its fixed views and the chase distance, height and angle.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

struct CameraViewSetting {
    std::vector<engine::Ref<engine::Transform>> cameraViews;
    float distance = 5;
    float height = 1;
    float Angle = 20;
    void reflect(engine::Reflect& r) {
        r.field("distance", distance);
        r.field("height", height);
        r.field("Angle", Angle);
    }
};
