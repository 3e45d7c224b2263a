#pragma once
// Keeps the orbit camera's target a little above the water while the player is in it, so the camera, which looks
// level or down in water, never sinks under the surface; on land the target keeps its own height.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class CameraTargetAboveWater : public engine::Component {
public:
    float waterSurface = -5;       // world height of the water's surface
    float clearance = 0.6f;        // how far above the surface the target stays
    float standingHeight = 1.375f; // the target's height over the player's feet on land

    // On the camera target, a child of the player: runs before the camera is placed for the frame.
    void LateUpdate() override;

    void reflect(engine::Reflect& r) override {
        r.field("waterSurface", waterSurface);
        r.field("clearance", clearance);
        r.field("standingHeight", standingHeight);
    }
};
