/*
 * Registers the player's component references by name for reflection; the game headers included
 * here complete types that the class header only forward-declares.
 */
#include "game/player/CharacterComponents.h"

#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/player/RagDoll.h"
#include "game/player/ThirdPersonController.h"

void CharacterComponents::reflect(engine::Reflect& r) {
    r.field("thirdPersonController", thirdPersonController);
    r.field("shooter_Controller_3Rd_Person", shooter_Controller_3Rd_Person);
    r.field("ragDoll", ragDoll);
    r.field("myRigidbody", myRigidbody);
    r.field("myCollider", myCollider);
}
