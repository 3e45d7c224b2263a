#pragma once
// Keeps a minimap icon over the object it marks (at its own height) and inside the minimap's circle.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class Clamp_To_Minimap : public engine::Component {
public:
    engine::Ref<engine::Transform> MinimapCam;
    float MinimapSize = 0;
    engine::Vector3 TempV3{};

    void Update() override;
    void LateUpdate() override;

    void reflect(engine::Reflect& r) override {
        r.field("MinimapCam", MinimapCam);
        r.field("MinimapSize", MinimapSize);
        r.field("TempV3", TempV3);
    }
};
