#pragma once
// A rocket, grenade or remote bomb: thrown with one impulse, it explodes on its fuse, at first contact or on
// command, and hits everything in a sphere by tag.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

class Projectile : public engine::Component {
public:
    // What a blast does to an NPC: more than any health.
    static constexpr float kBlastDamage = 10000;
    // The blast's camera shake: intensity, seconds, fade-in and fade-out rates.
    static constexpr float kShakeIntensity = 1, kShakeTime = 0.1f, kShakeFadeIn = 10, kShakeFadeOut = 5;

    bool once = true;
    engine::Ref<engine::Rigidbody> rb;
    float throwForce = 10;
    float UpwardForce = 10;
    engine::Template Explosion;
    bool isGrenade = false;
    bool isRemoteBomb = false;
    float destroyTime = 2.5f;
    float explosionRadius = 5;
    engine::Vector3 jumpForce{};

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& c) override;

    void Throw(engine::Vector3 direction);
    void Explode();
    void Explode_Invoke(float time);

    // The impulse an NPC caught in the blast takes, drawn from `jumpForce`.
    engine::Vector3 BlastVector() const;

    void reflect(engine::Reflect& r) override {
        r.field("once", once);
        r.field("throwForce", throwForce);
        r.field("UpwardForce", UpwardForce);
        r.field("isGrenade", isGrenade);
        r.field("isRemoteBomb", isRemoteBomb);
        r.field("destroyTime", destroyTime);
        r.field("explosionRadius", explosionRadius);
        r.method("Explode", &Projectile::Explode);
        r.method("Explode_Invoke", &Projectile::Explode_Invoke);
    }

private:
    bool exploded_ = false;
};
