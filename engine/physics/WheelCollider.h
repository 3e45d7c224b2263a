#pragma once
// A vehicle wheel: a suspension ray down the object's -up, spring and damper, motor and brake on its spin, tyre grip.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/AttachedBody.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace engine {

class Collider;
class Rigidbody;
struct WheelStep;

// The suspension's spring (N/m) and damper (N·s/m), and the rest point along its travel: 0 fully extended,
// 1 fully compressed. The body's share of weight is carried on top, so a settled car rests there.
struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
    void reflect(Reflect& r);
};

class WheelCollider : public Component {
public:
    ~WheelCollider() override;

    float radius = 0.5f;
    float mass = 20;
    float wheelDampingRate = 0.25f;    // N·m per radian per second of spin
    float suspensionDistance = 0.3f;   // travel below `center`
    float forceAppPointDistance = 0;   // forces act this far above the contact, along the suspension
    Vector3 center{};                  // the suspension's top, in the object's space
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    float motorTorque = 0;   // N·m; positive drives forward
    float brakeTorque = 0;   // N·m; slows the spin toward zero whichever way it turns
    float steerAngle = 0;    // degrees about the object's up; positive turns right

    bool is_engine_component() const override { return true; }

    // Revolutions per minute; positive when rolling forward.
    float rpm() const;
    // Touched the ground in the last physics step.
    bool isGrounded() const;
    // The part of the body's mass this wheel carries.
    float sprungMass() const { return sprung_mass_; }
    // The last step's contact; false in the air (or when the ground has gone).
    bool GetGroundHit(WheelHit& hit) const;
    // The wheel's centre at the current compression, turned by steering and spin.
    void GetWorldPose(Vector3& pos, Quaternion& rot) const;
    // The body the wheel carries: the nearest enabled Rigidbody on its object or an ancestor.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Reflect& r) override;

private:
    friend struct WheelStep;
    float omega_ = 0;            // spin, radians per second
    float spin_ = 0;             // rolled angle, degrees in [0, 360)
    float extension_ = -1;       // suspension travel below the top; < 0 until the first step
    float sprung_mass_ = 0;
    // The tyre's impulses in the last step (along, brake, across): the next step's solve starts from them.
    float pushed_ = 0, braked_ = 0, slid_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
    Ref<Collider> ground_;
    AttachedBody attached_;
    // The steered rolling direction in the object's space, for the steer angle whose bits are kept.
    bool steer_known_ = false;
    uint32_t steer_bits_ = 0;
    Vector3 steer_forward_{};
    // What the wheel's last look at the ground was made from: it stands while its body sleeps and these stay.
    struct Look {
        unsigned long long pose = 0;   // the transform's world version
        uint32_t mask = 0;
        float radius = 0, travel = 0, lift = 0;
        Vector3 center{};
    };
    Look look_;
    // The last pose given and what it was worked out from: a wheel at rest is asked for the same one every frame.
    struct Pose {
        bool known = false;
        unsigned long long version = 0;   // the transform's world version
        Vector3 center{};
        float travel = 0, steer = 0, spin = 0;
        Vector3 pos{};
        Quaternion rot{};
    };
    mutable Pose pose_;
    // The top of the suspension in the parent's space, and the local pose and centre it came from.
    struct Mount {
        bool known = false;
        unsigned long long version = 0;   // the transform's local version
        Vector3 center{};
        Vector3 point{};
    };
    Mount mount_;
};

} // namespace engine
