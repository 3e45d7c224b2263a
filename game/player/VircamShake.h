#pragma once
// The scene's camera shake: eases the live player camera's noise amplitude toward a requested intensity for a
// while, then back to still.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "engine/render/VirtualCamera.h"

class VircamShake : public engine::Component {
public:
    static inline engine::Ref<VircamShake> Instance;

    engine::Ref<engine::VirtualCamera> playerVirtualCamera;
    engine::Ref<engine::VirtualCamera> aimVirtualCamera;
    // The camera whose noise is shaken now.
    engine::Ref<engine::VirtualCamera> noiseTarget;
    bool startShake = false;
    float intensity = 0;
    float fadeIN = 5;
    float fadeOUT = 5;

    void Awake() override;
    void Update() override;

    void ShakeCamera(float intensity, float shakeTime, float fadeIn, float fadeOut);
    void SetAimVirtualCamera();
    void SetPlayerVirtualCamera();

    void reflect(engine::Reflect& r) override;

private:
    engine::Sequence WaitTime(float shakeTime);
};
