/*
 * Turns a clip's time into a pose on the humanoid bones and delivers animation events. Sampling
 * starts from a fresh HumanPose, so a clip without a pose function gives the rest pose. An event
 * runs its own function when it has one; otherwise its operation is called by name, and a failure
 * ends as a log warning.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>

#include "engine/anim/HumanoidBinding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

HumanPose AnimationClip::Sample(float phase) const {
    HumanPose p;
    if (pose) pose(phase, p);
    return p;
}

void AnimationClip::Sample(float phase, HumanPose& out) const {
    out = HumanPose();
    if (pose) pose(phase, out);
}

void AnimationClip::SampleAnimation(GameObject* go, float time) const {
    if (!go) return;
    float phase = length > 0 ? time / length : 0;
    // Looping wraps with floor, so -0.25 cycles becomes 0.75; otherwise the ends hold.
    phase = loop ? phase - std::floor(phase) : std::clamp(phase, 0.0f, 1.0f);
    HumanoidBinding binding;
    binding.Bind(*go->transform());
    binding.Apply(Sample(phase));
}

void SendAnimationEvent(GameObject& go, const AnimationEvent& e) { SendAnimationEvent(go, e.functionName, e.fn); }

void SendAnimationEvent(GameObject& go, const std::string& functionName, const std::function<void()>& fn) {
    if (fn) {
        fn();
        return;
    }
    std::string error;
    switch (call_method(go, functionName, &error)) {
    case CallResult::Called: break;
    case CallResult::Failed: Log::warning("animation event " + functionName + ": " + error); break;
    case CallResult::NoReceiver: Log::warning("no receiver for animation event " + functionName + " on " + go.name); break;
    }
}

} // namespace engine
