// Object look-ups of collision and ray hit records.
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The body comes first, so a collider on a child object reports the object that carries the
// Rigidbody. Without body and collider the result is null.
GameObject* Collision::gameObject() const {
    if (rigidbody) return rigidbody->gameObject();
    return collider ? collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* o = gameObject();
    return o ? o->transform() : nullptr;
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// Prefers the body's object, unlike gameObject() above, which names the collider's own object even
// when a body owns it.
GameObject* RaycastHit::bodyObject() const {
    if (rigidbody) return rigidbody->gameObject();
    return gameObject();
}

} // namespace engine
