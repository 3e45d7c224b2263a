#pragma once
// A hinge between this object's Rigidbody and another body (or the world): one axis of rotation, optional
// angle limits, and a force beyond which it breaks and is destroyed.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
struct JointProxy;

struct JointLimits {
    float min = 0;   // degrees
    float max = 0;   // degrees
    void reflect(Reflect& r);
};

class HingeJoint : public Component {
public:
    ~HingeJoint() override;

    Ref<Rigidbody> connectedBody;   // none: hinged to the world
    Vector3 anchor{};               // in this object's space
    Vector3 axis{1, 0, 0};          // in this object's space
    bool useLimits = false;
    JointLimits limits;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();

    bool is_engine_component() const override { return true; }
    // The hinge angle in degrees since the joint was made.
    float angle() const;
    bool broken() const { return broken_; }

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Reflect& r) override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    JointProxy* proxy_ = nullptr;
    bool broken_ = false;
};

} // namespace engine
