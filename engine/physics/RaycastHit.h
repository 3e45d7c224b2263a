#pragma once
// One hit of a ray, line or sweep query.
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
    float distance = 0;
    Vector3 point{};
    Vector3 normal{};
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   // the collider's attached body, if any

    // The collider's own transform and object.
    Transform* transform() const;
    GameObject* gameObject() const;
    // The attached body's object, else the collider's.
    GameObject* bodyObject() const;
};

} // namespace engine
