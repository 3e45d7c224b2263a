/*
 * Turns the character controller's collider hits into horizontal impulses on non-kinematic bodies,
 * filtered by layer.
 */
#include "game/player/BasicRigidBodyPush.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

void BasicRigidBodyPush::Start() {
    if (auto* cc = GetComponent<CharacterController>())
        cc->onControllerColliderHit.add(this, [this](const ControllerColliderHit& hit) {
            // The subscription outlives a disabling of the component, so the state is tested at
            // each hit.
            if (isActiveAndEnabled()) OnControllerColliderHit(hit);
        });
}

void BasicRigidBodyPush::OnControllerColliderHit(const ControllerColliderHit& hit) {
    if (!canPush || !hit.collider) return;
    Rigidbody* body = hit.collider->attachedRigidbody();
    if (!body || body->isKinematic) return;
    // pushLayers is a bit mask: layer 3 gives 1 << 3 = 8, so a mask of 12 passes and a mask of 4
    // does not.
    if (((1 << body->gameObject()->layer) & pushLayers) == 0) return;
    // Never push what is underfoot.
    if (hit.moveDirection.y < -0.3f) return;
    // The vertical part is dropped, so a push does not lift or press down the body.
    body->AddForce(Vector3{hit.moveDirection.x, 0, hit.moveDirection.z} * strength, ForceMode::Impulse);
}
