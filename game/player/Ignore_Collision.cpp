/*
 * Turns off contact between the two capsules at start, if both are assigned.
 */
#include "game/player/Ignore_Collision.h"

#include "engine/physics/Physics.h"

void Ignore_Collision::Start() {
    if (ParentCollider && collision_Blocker) engine::Physics::IgnoreCollision(ParentCollider.get(), collision_Blocker.get());
}
