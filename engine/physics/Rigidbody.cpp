/*
 * Passes velocities, forces and pose requests from the component to its Bullet body, reached
 * through a proxy the physics world hands out. Setters and pushes first ask for an up-to-date
 * body, which may sync the world; the getters read whatever body exists and never sync. With no
 * Bullet body, velocities are kept as pending values, poses go to the transform, and forces,
 * torques and sleep requests are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The body in Bullet, built first if it was added since the last sync, or rebuilt if it was switched between
// kinematic and simulated since (an impulse right after the switch must find a body with mass); null while not
// registered.
btRigidBody* live(const Rigidbody& r, BodyProxy* p) {
    if (!p) return nullptr;
    if (!p->rb || !p->in_world || r.isKinematic != p->kinematic) PhysicsWorld::get().sync();
    return p->rb.get();
}

// Each world axis is tested on its own flag, so the combined FreezePosition (14 = 2 + 4 + 8)
// clears all three.
Vector3 without_frozen(Vector3 v, RigidbodyConstraints c) {
    if (has_flag(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (has_flag(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (has_flag(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}

} // namespace

// 16 << axis gives 16, 32 and 64, the three rotation flags, and the basis columns are the body's
// own axes in world space. They are perpendicular unit vectors, so removing the turn about one
// leaves the others alone: unrotated, with Y frozen, (1, 2, 3) becomes (1, 0, 3).
btVector3 without_frozen_turn(btVector3 w, const btRigidBody& rb, RigidbodyConstraints c) {
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    for (int axis = 0; axis < 3; ++axis)
        if (has_flag(c, RigidbodyConstraints(16 << axis))) {
            btVector3 a = basis.getColumn(axis);
            w -= a * a.dot(w);
        }
    return w;
}

Rigidbody::~Rigidbody() {
    if (proxy_) PhysicsWorld::get().remove(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::get().add(this); }
void Rigidbody::OnDisable() { PhysicsWorld::get().remove(this); }

void Rigidbody::reflect(Reflect& r) {
    r.field("mass", mass);
    r.field("drag", drag);
    r.field("angularDrag", angularDrag);
    r.field("useGravity", useGravity);
    r.field("isKinematic", isKinematic);
    r.field("detectCollisions", detectCollisions);
    r.field("centerOfMass", centerOfMass);
    r.field("constraints", constraints);
    r.property("velocity", [this] { return velocity(); });
    r.property("angularVelocity", [this] { return angularVelocity(); });
    r.property("sleeping", [this] { return IsSleeping(); });
}

Vector3 Rigidbody::velocity() const {
    if (proxy_ && proxy_->rb) return from_bt(proxy_->rb->getLinearVelocity());
    return pending_velocity_;
}

// Frozen axes are cleared before the branch, so the pending velocity is filtered too. A kinematic
// body ignores the call, and a zero velocity does not wake a sleeper.
void Rigidbody::set_velocity(Vector3 v) {
    v = without_frozen(v, constraints);
    if (btRigidBody* rb = live(*this, proxy_)) {
        if (isKinematic) return;
        rb->setLinearVelocity(to_bt(v));
        if (v.sqrMagnitude() > 0) rb->activate(true);
    } else {
        pending_velocity_ = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (proxy_ && proxy_->rb) return from_bt(proxy_->rb->getAngularVelocity());
    return pending_angular_;
}

void Rigidbody::set_angularVelocity(Vector3 w) {
    if (btRigidBody* rb = live(*this, proxy_)) {
        if (isKinematic) return;
        btVector3 bw = without_frozen_turn(to_bt(w), *rb, constraints);
        rb->setAngularVelocity(bw * rb->getAngularFactor());
        if (bw.length2() > 0) rb->activate(true);
    } else {
        // Stored unfiltered, because rotation freezes follow the body's own axes and there is no
        // body here to read them from.
        pending_angular_ = w;
    }
}

Vector3 Rigidbody::position() const {
    if (proxy_ && proxy_->rb && proxy_->in_world) {
        const btTransform& t = proxy_->rb->getWorldTransform();
        // Bullet's origin is the centre of mass, so the turned offset is taken off to get the
        // object's origin: unrotated, a body at (0, 5, 0) with com (0, 1, 0) gives (0, 4, 0).
        return from_bt(t.getOrigin()) - from_bt(t.getRotation()) * proxy_->com;
    }
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (proxy_ && proxy_->rb && proxy_->in_world) return from_bt(proxy_->rb->getWorldTransform().getRotation());
    return transform()->rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass; }

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!proxy_ || !proxy_->rb) return pending_velocity_ + Vector3::Cross(pending_angular_, worldPoint - worldCenterOfMass());
    const btRigidBody& rb = *proxy_->rb;
    // Despite its name, getVelocityInLocalPoint takes an offset from the centre of mass along
    // world axes and returns v + w × r: a turn of (0, 2, 0) at offset (3, 0, 0) adds (0, 0, -6).
    return from_bt(rb.getVelocityInLocalPoint(to_bt(worldPoint) - rb.getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    btRigidBody* rb = live(*this, proxy_);
    if (!rb || isKinematic) return;
    // Scaling by mass cancels Bullet's own division: at mass 2, a VelocityChange of 3 becomes an
    // impulse of 6, which adds 3. A body with no inverse mass gets 0.
    float m = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
    switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(to_bt(f)); break;
    case ForceMode::Acceleration: rb->applyCentralForce(to_bt(f * m)); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(to_bt(f)); break;
    case ForceMode::VelocityChange: rb->applyCentralImpulse(to_bt(f * m)); break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    btRigidBody* rb = live(*this, proxy_);
    if (!rb || isKinematic) return;
    switch (mode) {
    case ForceMode::Force: rb->applyTorque(to_bt(t)); break;
    case ForceMode::Impulse: rb->applyTorqueImpulse(to_bt(t)); break;
    // Changes of turn rate whatever the inertia: straight onto the angular velocity.
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
        // The result goes straight onto the velocity, so an acceleration covers one step here: 10
        // at a 0.02 step adds 0.2.
        btVector3 dw = to_bt(mode == ForceMode::Acceleration ? t * Time::fixedDeltaTime : t);
        // setAngularVelocity does not apply the angular factor, so the change is multiplied by it
        // here.
        btVector3 w = rb->getAngularVelocity() + without_frozen_turn(dw, *rb, constraints) * rb->getAngularFactor();
        rb->setAngularVelocity(w);
        break;
    }
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    btRigidBody* rb = live(*this, proxy_);
    if (!rb || isKinematic) return;
    float m = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
    // The lever arm runs from the centre of mass along world axes; a push through that centre
    // causes no turn.
    btVector3 rel = to_bt(p) - rb->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: rb->applyForce(to_bt(f), rel); break;
    case ForceMode::Acceleration: rb->applyForce(to_bt(f * m), rel); break;
    case ForceMode::Impulse: rb->applyImpulse(to_bt(f), rel); break;
    case ForceMode::VelocityChange: rb->applyImpulse(to_bt(f * m), rel); break;
    }
    rb->activate(true);
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!live(*this, proxy_)) {
        transform()->set_position(p);
        return;
    }
    // Only recorded here; a second call before the target is used replaces the first.
    proxy_->move_position = true;
    proxy_->target_position = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!live(*this, proxy_)) {
        transform()->set_rotation(q);
        return;
    }
    proxy_->move_rotation = true;
    proxy_->target_rotation = q.normalized();
}

void Rigidbody::Sleep() {
    btRigidBody* rb = live(*this, proxy_);
    if (!rb || isKinematic) return;
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    // Forced, since setActivationState is ignored on a body whose deactivation is disabled.
    rb->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = live(*this, proxy_)) rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return proxy_ && proxy_->rb && proxy_->rb->getActivationState() == ISLAND_SLEEPING;
}

} // namespace engine
