#pragma once
// What a collision callback is told: the other collider, its body, the contact points and the impact.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{};
    Vector3 normal{};       // points from the other collider towards this one
    float separation = 0;   // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;     // the other one
    Rigidbody* rigidbody = nullptr;   // the other one's body, if any
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity{};       // the other's velocity minus ours at the contact, before the impact
    Vector3 impulse{};                // total impulse of the step that pushed us

    // The other collider's body object when it has one, else the collider's object.
    GameObject* gameObject() const;
    Transform* transform() const;
};

} // namespace engine
