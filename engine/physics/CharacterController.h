#pragma once
// A character's upright capsule moved by code: collide-and-slide against the world with a step offset and a
// slope limit, reporting the movement actually made, the ground and every collider it runs into.
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"

namespace engine {

class CharacterController;
class Rigidbody;

// Which sides of the capsule touched something during the last Move (bits of an int).
struct CollisionFlags {
    static constexpr int None = 0, Sides = 1, Above = 2, Below = 4;
};

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   // the collider's attached body, if any
    GameObject* gameObject = nullptr;
    Vector3 point{};
    Vector3 normal{};
    Vector3 moveDirection{};           // the direction of the pass that met the collider, normalised
    float moveLength = 0;              // what was left of that pass
};

class CharacterController : public Collider {
public:
    Vector3 center{0, 1, 0};
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;       // ledges up to this high are climbed
    float slopeLimit = 45.0f;      // degrees; steeper ground is a wall
    float skinWidth = 0.08f;       // gap kept from everything
    float minMoveDistance = 0.001f;

    // Raised once per collider met in a Move, in the order met.
    Event<const ControllerColliderHit&> onControllerColliderHit;

    // Moves by `motion`, sliding along what it meets. Does nothing while disabled or inactive.
    int Move(Vector3 motion);
    // The movement actually made by the last Move divided by the frame time.
    Vector3 velocity() const { return velocity_; }
    // Touched ground below during the last Move.
    bool isGrounded() const { return (flags_ & CollisionFlags::Below) != 0; }
    int collisionFlags() const { return flags_; }

    ColliderShape shape() const override;
    bool moves_without_body() const override { return true; }
    void OnDisable() override;
    void reflect(Reflect& r) override;

private:
    Vector3 velocity_{};
    int flags_ = CollisionFlags::None;
};

} // namespace engine
