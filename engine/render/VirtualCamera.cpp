/*
 * Keeps enabled cameras in one static list and works out the view each gives. Enabling and
 * disabling edit the list, Live() scans it afresh at each call, and shakenPose() lays noise over
 * the result of pose().
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace engine {

void VirtualCamera::OnEnable() {
    // Dropping an earlier entry first prevents duplicates and moves a re-enabled camera to the
    // end, where it wins ties.
    std::erase(enabled_, Ref<VirtualCamera>(this));
    enabled_.emplace_back(this);
}

void VirtualCamera::OnDisable() { std::erase(enabled_, Ref<VirtualCamera>(this)); }

VirtualCamera* VirtualCamera::Live() {
    std::erase_if(enabled_, [](const Ref<VirtualCamera>& c) { return !c; });
    VirtualCamera* best = nullptr;
    for (const auto& ref : enabled_) {
        VirtualCamera* c = ref.get();
        // Because of >=, a later entry wins a tie: priorities 10, 10, 5 in list order give the
        // second.
        if (c->isActiveAndEnabled() && (!best || c->priority >= best->priority)) best = c;
    }
    return best;
}

CameraPose VirtualCamera::pose() const {
    CameraPose p;
    p.fieldOfView = fieldOfView;
    if (Transform* target = follow.get()) {
        const Quaternion r = target->rotation();
        p.rotation = r;
        p.position = target->position() + r * shoulderOffset - (r * Vector3::forward()) * cameraDistance;
    } else {
        p.position = transform()->position();
        p.rotation = transform()->rotation();
    }
    return p;
}

CameraPose VirtualCamera::shakenPose(float t) const {
    CameraPose p = pose();
    Vector3 offset;
    Quaternion turn;
    noise.sample(t, offset, turn);
    // The offset follows the unshaken rotation, so this comes before the turn is applied.
    p.position = p.position + p.rotation * offset;
    p.rotation = p.rotation * turn;
    return p;
}

void VirtualCamera::reflect(Reflect& r) {
    r.field("priority", priority);
    r.field("follow", follow);
    r.field("shoulderOffset", shoulderOffset);
    r.field("cameraDistance", cameraDistance);
    r.field("fieldOfView", fieldOfView);
    r.field("noise", noise);
    r.property("isLive", [this] { return isLive(); });
}

} // namespace engine
