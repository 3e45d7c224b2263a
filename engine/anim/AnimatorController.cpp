/*
 * Fills in a controller's data as it is described in code, and answers small lookups over it.
 * Names are hashed as they come in, so states, parameters and destinations can be matched by
 * integer afterwards. Layers, states and transitions are appended first and then returned by
 * reference, so the caller goes on editing the stored element and not a copy.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

int AnimatorStringToHash(std::string_view name) {
    // FNV-1a: stable across runs and builds.
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Through uint8_t because char may be signed: a byte of 0x80 or more would otherwise
        // sign-extend and flip the upper 24 bits too.
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return int(h);
}

AnimatorStateTransition& AnimatorStateTransition::When(std::string_view parameter, AnimatorConditionMode mode,
                                                       float threshold) {
    conditions.push_back({mode, AnimatorStringToHash(parameter), threshold});
    return *this;
}

// The destination is not looked up here, so it may name a state that is added later.
AnimatorStateTransition& AnimatorState::AddTransition(std::string_view destination) {
    AnimatorStateTransition t;
    t.destinationHash = AnimatorStringToHash(destination);
    transitions.push_back(t);
    return transitions.back();
}

AnimatorState& AnimatorState::BlendBy(std::string_view parameter, std::vector<BlendMotion> motions) {
    blendParameterHash = AnimatorStringToHash(parameter);
    // BlendBy takes motions in any order: thresholds 5, 0, 2 are stored as 0, 2, 5, and equal ones
    // keep the order given.
    std::stable_sort(motions.begin(), motions.end(),
                     [](const BlendMotion& a, const BlendMotion& b) { return a.threshold < b.threshold; });
    blend = std::move(motions);
    return *this;
}

AnimatorState& AnimatorState::Tag(std::string_view tag) {
    tagHash = AnimatorStringToHash(tag);
    return *this;
}

// A single clip decides before any blend; a blend answers by its lowest-threshold motion, and a
// state with neither does not loop.
bool AnimatorState::loops() const {
    if (clip) return clip->loop;
    return !blend.empty() && blend.front().clip && blend.front().clip->loop;
}

AnimatorState& AnimatorControllerLayer::AddState(std::string_view stateName, AnimationClipPtr clip) {
    AnimatorState s;
    s.name = std::string(stateName);
    s.nameHash = AnimatorStringToHash(stateName);
    // Uses the layer's name as it is now; renaming the layer later leaves this hash on the old
    // path.
    s.fullPathHash = AnimatorStringToHash(name + "." + s.name);
    s.clip = std::move(clip);
    states.push_back(std::move(s));
    return states.back();
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string_view destination) {
    AnimatorStateTransition t;
    t.destinationHash = AnimatorStringToHash(destination);
    anyStateTransitions.push_back(t);
    return anyStateTransitions.back();
}

// With duplicate names the state added first wins.
int AnimatorControllerLayer::StateIndex(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return int(i);
    return -1;
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string_view layerName, float weight) {
    AnimatorControllerLayer l;
    l.name = std::string(layerName);
    l.defaultWeight = weight;
    layers.push_back(std::move(l));
    return layers.back();
}

void AnimatorController::AddParameter(std::string_view paramName, AnimatorControllerParameterType type,
                                      float defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::string(paramName);
    p.nameHash = AnimatorStringToHash(paramName);
    p.type = type;
    p.defaultFloat = defaultValue;
    // One float feeds all three defaults, the int cut toward zero: 0.5 gives int 0 but bool true.
    p.defaultInt = int(defaultValue);
    p.defaultBool = defaultValue != 0;
    parameters.push_back(std::move(p));
}

std::vector<AnimationClipPtr> AnimatorController::animationClips() const {
    std::vector<AnimationClipPtr> out;
    auto add = [&](const AnimationClipPtr& c) {
        // Compares pointers, not contents, and skips the null clip of a blend state.
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    for (const auto& l : layers)
        for (const auto& s : l.states) {
            add(s.clip);
            for (const auto& m : s.blend) add(m.clip);
        }
    return out;
}

} // namespace engine
