#pragma once
// Lets a character with a capsule controller shove the loose rigid bodies it walks into.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/CharacterController.h"

class BasicRigidBodyPush : public engine::Component {
public:
    int pushLayers = 0;
    bool canPush = false;
    float strength = 1.1f;

    void Start() override;
    // What the controller reports for each collider met in a move.
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit);

    void reflect(engine::Reflect& r) override {
        r.field("pushLayers", pushLayers);
        r.field("canPush", canPush);
        r.field("strength", strength);
    }
};
