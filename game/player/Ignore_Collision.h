#pragma once
// Keeps a character's capsule controller and its blocker capsule from colliding with each other.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"

class Ignore_Collision : public engine::Component {
public:
    engine::Ref<engine::CharacterController> ParentCollider;
    engine::Ref<engine::CapsuleCollider> collision_Blocker;

    void Start() override;

    void reflect(engine::Reflect& r) override {
        r.field("ParentCollider", ParentCollider);
        r.field("collision_Blocker", collision_Blocker);
    }
};
