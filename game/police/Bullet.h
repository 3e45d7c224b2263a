#pragma once
// An NPC's bullet: flies straight for at most four seconds and stops at the first thing along its path, hurting
// the player on foot or the car the player drives.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

class Bullet : public engine::Component {
public:
    static constexpr float kLifeTime = 4;
    static constexpr float kPush = -250;   // the impulse on the player, along the path's reverse

    float speed = 100;
    int damage = 10;
    bool once = true;
    // What the path meets.
    int hitLayers = engine::Physics::DefaultRaycastLayers;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void reflect(engine::Reflect& r) override {
        r.field("speed", speed);
        r.field("damage", damage);
        r.field("once", once);
        r.field("hitLayers", hitLayers);
    }

private:
    void Hit(engine::Collider& other);
};
