#pragma once
// An animator controller built in code: parameters, and layers of states (a clip or a 1D blend of clips) with
// transitions on parameters, exit times and state behaviours. Shared by every animator that runs it; what the
// Add... builders return stays valid as more is added.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameterHash = 0;
    float threshold = 0;
};

struct AnimatorStateTransition {
    int destinationHash = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;           // normalized; below 1 on a looping state it is met once per cycle
    float duration = 0.1f;        // seconds of cross-fade; 0 cuts
    float offset = 0;             // normalized time the destination starts at
    bool canTransitionToSelf = false;   // any-state transitions only

    AnimatorStateTransition& When(std::string_view parameter, AnimatorConditionMode mode, float threshold = 0);
    AnimatorStateTransition& ExitTime(float t) { hasExitTime = true; exitTime = t; return *this; }
    AnimatorStateTransition& Duration(float seconds) { duration = seconds; return *this; }
};

struct BlendMotion {
    AnimationClipPtr clip;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    AnimationClipPtr clip;                 // a single clip, or
    int blendParameterHash = 0;            // a 1D blend of `blend`, by this float, thresholds ascending
    std::vector<BlendMotion> blend;
    float speed = 1;
    std::deque<AnimatorStateTransition> transitions;
    std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;

    AnimatorStateTransition& AddTransition(std::string_view destination);
    AnimatorState& BlendBy(std::string_view parameter, std::vector<BlendMotion> motions);
    AnimatorState& Tag(std::string_view tag);
    template <class T>
    AnimatorState& AddStateMachineBehaviour() {
        behaviours.push_back([] { return std::make_unique<T>(); });
        return *this;
    }
    bool isBlendTree() const { return !blend.empty(); }
    bool loops() const;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;
    std::deque<AnimatorState> states;      // the first is the default state unless told otherwise
    int defaultState = 0;
    std::deque<AnimatorStateTransition> anyStateTransitions;
    std::optional<std::array<bool, kHumanBoneCount>> mask;   // bones this layer drives; all when unset
    bool iKPass = false;                   // the animator's IK callback runs for this layer

    AnimatorState& AddState(std::string_view name, AnimationClipPtr clip = nullptr);
    AnimatorStateTransition& AddAnyStateTransition(std::string_view destination);
    int StateIndex(int hash) const;        // by short name or path hash; -1 when absent
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::deque<AnimatorControllerLayer> layers;

    AnimatorControllerLayer& AddLayer(std::string_view name, float weight = 1);
    void AddParameter(std::string_view name, AnimatorControllerParameterType type, float defaultValue = 0);
    // Every clip its states use, each once, in the order first met.
    std::vector<AnimationClipPtr> animationClips() const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

} // namespace engine
