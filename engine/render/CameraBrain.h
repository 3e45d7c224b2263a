#pragma once
// CameraBrain: on the main camera; once a frame, after every late callback, puts the camera where the live
// virtual camera frames the scene (noise included) and gives the camera its field of view.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

class CameraBrain : public Component {
public:
    // Seconds of real time to ease from one live camera to the next; 0 cuts.
    float blendTime = 0.25f;

    bool is_engine_component() const override { return true; }
    void Awake() override;
    void reflect(Reflect& r) override;

    // The virtual camera followed in the last placement.
    VirtualCamera* liveCamera() const { return live_.get(); }

    // Places this camera now. Idempotent within a frame.
    void Place();
    // Places every enabled brain; the frame runs it at drawing time, and a renderer may call it first.
    static void PlaceAll();

private:
    static inline std::vector<Ref<CameraBrain>> brains_;

    Ref<VirtualCamera> live_;
    CameraPose from_;           // where the blend to `live_` started
    float blendLeft_ = 0.f;     // real seconds of the blend still to run
    float blendLength_ = 0.f;
    long long placedFrame_ = -1;
};

} // namespace engine
