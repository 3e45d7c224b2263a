#pragma once
// The hub of the player's components that the vehicle logic switches off and on; no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class ThirdPersonController;
class Shooter_Controller_3rd_Person;
class Player_Health;
class RagDoll;

class CharacterComponents : public engine::Component {
public:
    engine::Ref<ThirdPersonController> thirdPersonController;
    engine::Ref<Shooter_Controller_3rd_Person> shooter_Controller_3Rd_Person;
    engine::Ref<Player_Health> player_Health;
    engine::Ref<RagDoll> ragDoll;
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Collider> myCollider;

    void reflect(engine::Reflect& r) override;
};
