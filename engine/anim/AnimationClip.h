#pragma once
// An animator clip: a length, looping or not, a humanoid pose for each moment, root motion, and events at
// normalized times that call an operation by name on the animated object.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/HumanPose.h"

namespace engine {

class GameObject;

struct AnimationEvent {
    float normalizedTime = 0;     // 0 to 1 within one cycle
    std::string functionName;     // an operation without arguments, reflected by a component of the object
    std::function<void()> fn;     // called instead when set
};

class AnimationClip {
public:
    std::string name;
    float length = 1;             // seconds
    bool loop = true;
    // Fills the pose at a fraction of the cycle (0 to 1); the pose starts at rest.
    std::function<void(float phase, HumanPose& pose)> pose;
    // Root motion in the character's space: metres per second and degrees per second about the vertical.
    Vector3 rootVelocity{};
    float rootTurnSpeed = 0;
    std::vector<AnimationEvent> events;

    // The pose at a fraction of the cycle.
    HumanPose Sample(float phase) const;
    // The same pose written into `out`.
    void Sample(float phase, HumanPose& out) const;
    // Puts the pose at `time` seconds on the humanoid bones found under `go` (by their names); the object
    // itself does not move.
    void SampleAnimation(GameObject* go, float time) const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Calls an event's operation on the first component of `go` that reflects one; warns when none does.
void SendAnimationEvent(GameObject& go, const AnimationEvent& e);
// The same for any clip's event: `fn` when set, else the operation `functionName`.
void SendAnimationEvent(GameObject& go, const std::string& functionName, const std::function<void()>& fn);

} // namespace engine
