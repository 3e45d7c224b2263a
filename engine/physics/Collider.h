#pragma once
// The base of every collider: a shape on an object, solid or a trigger, static or part of a rigid body.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/AttachedBody.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Collision.h"

namespace engine {

class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
public:
    ~Collider() override;

    // Triggers report overlaps and push nothing.
    bool isTrigger = false;

    bool is_engine_component() const override { return true; }
    // The nearest enabled Rigidbody on this object or an ancestor; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world axis-aligned box around the collider.
    ColliderBounds bounds() const;
    // The point of the collider nearest to `position` (itself when inside). Meshes answer with their bounds.
    Vector3 ClosestPoint(Vector3 position) const;
    // The collider's shape in its object's space (scale not applied).
    virtual ColliderShape shape() const = 0;
    // A collider moved by code without a Rigidbody (a character controller) meets static colliders and
    // triggers like a kinematic body would.
    virtual bool moves_without_body() const { return false; }

    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
    void reflect(Reflect& r) override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    ColliderProxy* proxy_ = nullptr;
    AttachedBody attached_;
};

} // namespace engine
