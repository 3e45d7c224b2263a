#pragma once
// Animator: runs a controller on a humanoid character once a frame (the frame's animation step): parameters,
// state machines with cross-fades, clip events, state behaviours, root motion and inverse kinematics.
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidBinding.h"
#include "engine/anim/TransitionTable.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // Set before the object wakes, or call Rebind after changing it.
    AnimatorControllerPtr runtimeAnimatorController;
    bool applyRootMotion = false;
    float speed = 1;
    // Moves the character by the root motion of a frame; unset, the transform is moved directly. A character
    // with a capsule controller routes it through the controller.
    std::function<void(Vector3 deltaPosition, Quaternion deltaRotation)> moveRoot;

    bool is_engine_component() const override { return true; }
    void Awake() override;
    // Enabled again (after a ragdoll threw the bones about, say): every bone back at rest before the next pose.
    void OnEnable() override;
    void OnDestroy() override;
    void reflect(Reflect& r) override;

    // Parameters, by name or hash. Unknown names are ignored (with one warning each).
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int hash, float v);
    // Eases toward `v` with a smoothing time, like a damped dial.
    void SetFloat(std::string_view name, float v, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), v, dampTime, deltaTime);
    }
    void SetFloat(int hash, float v, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int hash, int v);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int hash, bool v);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool HasParameter(int hash) const { return find(hash) != nullptr; }

    // Switches a layer (-1: the first that has the state) to a state at once; without a time, a state already
    // playing keeps its time and another starts from 0. Its behaviours hear of it at the next update.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // Cross-fades to a state over `duration` seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1, float normalizedTime = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const { return int(layers_.size()); }
    std::string_view GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float w);
    // The current state's name on a layer ("" when none), for the console and logs.
    std::string_view currentStateName(int layer) const;

    // Back to the default states and parameter values, the bones found again and put at rest.
    void Rebind();
    // Runs one animator step of `dt` seconds (the frame's animation step calls it with the frame time).
    void Update(float dt);

    bool isHuman() const { return binding_.isHuman(); }
    Transform* GetBoneTransform(HumanBodyBones b) const { return binding_.bone(b); }

    // Root motion of the last step, and where it puts the character.
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }
    Vector3 rootPosition() const { return rootPosition_; }
    Quaternion rootRotation() const { return rootRotation_; }

    // Inverse kinematics, set from OnAnimatorIK each step (weights start each step at 0).
    void SetIKPosition(AvatarIKGoal g, Vector3 p) { ik_[size_t(g)].position = p; }
    void SetIKRotation(AvatarIKGoal g, Quaternion q) { ik_[size_t(g)].rotation = q; }
    void SetIKPositionWeight(AvatarIKGoal g, float w) { ik_[size_t(g)].positionWeight = w; }
    void SetIKRotationWeight(AvatarIKGoal g, float w) { ik_[size_t(g)].rotationWeight = w; }
    Vector3 GetIKPosition(AvatarIKGoal g) const;
    Quaternion GetIKRotation(AvatarIKGoal g) const;
    float GetIKPositionWeight(AvatarIKGoal g) const { return ik_[size_t(g)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal g) const { return ik_[size_t(g)].rotationWeight; }
    void SetLookAtPosition(Vector3 p) { lookAt_ = p; }
    // The figure has no eye bones, so the eyes' weight is only kept; clamp 0 lets the head turn freely, 1 not at all.
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    float lookAtWeight() const { return lookWeight_; }
    float lookAtEyesWeight() const { return lookEyesWeight_; }
    // The bone-constraint rigs under this object are found again at the next step.
    void RebuildRigs() { rigs_found_ = false; }

    // The behaviour instance of type T on any state of this animator, or null.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& l : layers_)
            for (const auto& s : l.behaviours)
                for (const auto& b : s)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // Runs every live animator's step; the frame calls it in its animation step.
    static void UpdateAll();

private:
    struct Param {
        int hash;
        AnimatorControllerParameterType type;
        float f;
        int i;
        bool b;
        float velocity;
    };
    struct Layer {
        const AnimatorControllerLayer* def = nullptr;   // the controller's layers keep their places
        int state = -1;
        float time = 0;            // normalized
        int next = -1;             // destination of a running cross-fade
        float nextTime = 0;
        float fadeElapsed = 0, fadeDuration = 0;
        float weight = 1;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;   // per state
    };
    struct Goal {
        Vector3 position{};
        Quaternion rotation = Quaternion::identity();
        float positionWeight = 0, rotationWeight = 0;
    };
    enum class Notice { Enter, Exit };
    struct PendingNotice {
        Notice kind;
        int layer, state;
        AnimatorStateInfo info;
    };

    Param* find(int hash);
    const Param* find(int hash) const;
    void warn_unknown(int hash) const;
    void bind_controller();
    void reset_state();
    const AnimatorControllerLayer& layer_def(int l) const;
    AnimatorStateInfo info(int layer, int state, float time) const;
    // The value a blend state blends by.
    float blend_input(int layer, int state) const;
    float state_length(int layer, int state) const;
    // The pose of a state at a normalized time (a blend's upper motion sampled into `motionPose_`).
    void sample_state(int layer, int state, float time, HumanPose& out);
    Vector3 state_root_velocity(int layer, int state, float& turn) const;
    bool conditions_hold(const AnimatorStateTransition& t) const;
    bool conditions_hold(const TransitionTable::Route& r) const;
    void consume_triggers(const AnimatorStateTransition& t);
    const TransitionTable::Route* pick_transition(int layer, float prev, float now);
    void start_transition(int layer, const AnimatorStateTransition& t, int dest);
    void advance_layer(int layer, float dt);
    void fire_events(int layer, int state, float from, float to);
    void notify(Notice kind, int layer, int state, const AnimatorStateInfo& info);
    void deliver_pending();
    void update_behaviours(int layer);
    void apply_pose();
    void apply_root_motion(float dt);
    void run_ik();

    AnimatorControllerPtr bound_;
    std::vector<Param> params_;
    std::vector<Layer> layers_;
    std::vector<PendingNotice> pending_;
    mutable std::vector<int> warned_;
    TransitionTable table_;
    HumanoidBinding binding_;
    // The pose written to the bones, and the poses it is blended from: a later layer's, a cross-fade's
    // destination's and a blend's upper motion's. Kept to spare building them each step.
    HumanPose pose_, layerPose_, fadePose_, motionPose_;
    std::array<Goal, kIKGoalCount> ik_{};
    Vector3 lookAt_{};
    float lookWeight_ = 0, lookHeadWeight_ = 1, lookBodyWeight_ = 0, lookEyesWeight_ = 0, lookClampWeight_ = 0.5f;
    std::vector<Ref<Component>> rigs_;
    bool rigs_found_ = false;
    void solve_rigs();
    Vector3 deltaPosition_{};
    Quaternion deltaRotation_ = Quaternion::identity();
    Vector3 rootPosition_{};
    Quaternion rootRotation_ = Quaternion::identity();

    static inline std::vector<Ref<Animator>> all_;
    static inline std::vector<Ref<Animator>> running_;   // the list as a step runs it
};

} // namespace engine
