/*
 * Pushes each active rigid body under this object once with jumpForce; done_ keeps a later enable
 * from repeating it.
 */
#include "game/vehicles/SelfBlast.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

void SelfBlast::OnEnable() {
    if (done_) return;
    done_ = true;
    for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>())
        if (body->gameObject()->activeInHierarchy()) body->AddForce(jumpForce, ForceMode::Impulse);
}
