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

void AnimationClip::SampleAnimation(GameObject* go, float time) const {
    if (!go) return;
    float phase = length > 0 ? time / length : 0;
    phase = loop ? phase - std::floor(phase) : std::clamp(phase, 0.0f, 1.0f);
    HumanoidBinding binding;
    binding.Bind(*go->transform());
    binding.Apply(Sample(phase));
}

void SendAnimationEvent(GameObject& go, const AnimationEvent& e) {
    if (e.fn) {
        e.fn();
        return;
    }
    for (auto& comp : go.components()) {
        ReflectFinder f(e.functionName);
        f.walk(*comp);
        if (!f.found || f.found->kind() != ReflectNode::Kind::Method) continue;
        Value result;
        std::string error;
        if (!f.found->call({}, result, error)) Log::warning("animation event " + e.functionName + ": " + error);
        return;
    }
    Log::warning("no receiver for animation event " + e.functionName + " on " + go.name);
}

} // namespace engine
