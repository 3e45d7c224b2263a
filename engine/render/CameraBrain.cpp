/*
 * Moves a camera each frame to the live virtual camera's pose, easing across when the live one
 * changes. Awake registers the brain and, the first time, hooks PlaceAll into the Draw phase;
 * PlaceAll drops dead references and calls Place on enabled brains. Place keeps the blend's start
 * pose and remaining time between frames.
 */
#include "engine/render/CameraBrain.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace engine {

void CameraBrain::Awake() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Drawing time comes after the late callbacks, where follow targets are turned for the frame.
        World::get().add_hook(FramePhase::Draw, [] { PlaceAll(); });
    }
    brains_.emplace_back(this);
}

void CameraBrain::PlaceAll() {
    std::erase_if(brains_, [](const Ref<CameraBrain>& b) { return !b; });
    const auto brains = brains_;
    for (const auto& b : brains)
        if (b && b->isActiveAndEnabled()) b->Place();
}

void CameraBrain::Place() {
    // A second call in the same frame would take the delta time off the blend twice.
    if (placedFrame_ == Time::frameCount) return;
    placedFrame_ = Time::frameCount;
    VirtualCamera* live = VirtualCamera::Live();
    // No virtual camera: something else drives this camera (a driving camera, a cut-scene).
    if (!live) {
        // Forgetting the last one makes the next virtual camera count as first, so it cuts in
        // without a blend.
        live_.reset();
        return;
    }
    Transform* t = transform();
    Camera* camera = GetComponent<Camera>();
    if (live_ != live) {
        const bool first = !live_;
        live_ = live;
        blendLength_ = first ? 0.f : std::max(0.f, blendTime);
        blendLeft_ = blendLength_;
        // Starts from where the camera stands now, so a change in the middle of a blend carries on
        // without a jump.
        from_ = {t->position(), t->rotation(), camera ? camera->fieldOfView : live->fieldOfView};
    } else {
        blendLeft_ = std::max(0.f, blendLeft_ - Time::unscaledDeltaTime);
    }
    CameraPose to = live->shakenPose(Time::time);
    if (blendLeft_ > 0.f && blendLength_ > 0.f) {
        const float s = Mathf::Clamp01(1.f - blendLeft_ / blendLength_);
        // Smoothstep, with zero speed at both ends: s = 0.25 gives e = 0.156.
        const float e = s * s * (3.f - 2.f * s);
        to.position = Vector3::LerpUnclamped(from_.position, to.position, e);
        to.rotation = Quaternion::Slerp(from_.rotation, to.rotation, e);
        to.fieldOfView = Mathf::LerpUnclamped(from_.fieldOfView, to.fieldOfView, e);
    }
    t->SetPositionAndRotation(to.position, to.rotation);
    if (camera) camera->fieldOfView = to.fieldOfView;
}

void CameraBrain::reflect(Reflect& r) {
    r.field("blendTime", blendTime);
    r.property("liveCamera", [this] { return live_ ? live_->gameObject()->name : std::string("none"); });
}

} // namespace engine
