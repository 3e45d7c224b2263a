/*
 * Ties a hinge component's life to the physics world, which is told when the joint is enabled,
 * disabled or destroyed. The proxy held for the joint gives access to the Bullet constraint the
 * angle is read from.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void JointLimits::reflect(Reflect& r) {
    r.field("min", min);
    r.field("max", max);
}

HingeJoint::~HingeJoint() {
    // Covers a joint destroyed while it still has a proxy, which would otherwise leave the world
    // pointing at freed memory.
    if (proxy_) PhysicsWorld::get().remove(this);
}

void HingeJoint::OnEnable() { PhysicsWorld::get().add(this); }
void HingeJoint::OnDisable() { PhysicsWorld::get().remove(this); }

float HingeJoint::angle() const {
    // Reads as 0 while no constraint exists, for instance before the joint is enabled.
    if (!proxy_ || !proxy_->constraint) return 0;
    return proxy_->constraint->getHingeAngle() * Mathf::Rad2Deg;
}

void HingeJoint::reflect(Reflect& r) {
    r.field("anchor", anchor);
    r.field("axis", axis);
    r.field("useLimits", useLimits);
    r.field("limits", limits);
    r.field("breakForce", breakForce);
    r.field("breakTorque", breakTorque);
    r.field("connectedBody", connectedBody);
    r.property("angle", [this] { return angle(); });
}

} // namespace engine
