#pragma once
// The helicopter's gun: while armed it swings toward the player, points its barrel (its first child) at him and
// fires NPC bullets at short random intervals.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"

class Turret : public engine::Component {
public:
    static constexpr float kShortestInterval = 0.1f;
    static constexpr int kGunType = 1;   // the rifle's report

    engine::Ref<engine::Transform> target;
    float aimTowardsTime = 15;
    bool canShoot = false;
    engine::Vector3 aim_Offset{};
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::Ref<engine::Transform> trail_Origin;
    float gunShot_Volume = 0.5f;
    float timer = 0;
    float shootIntervalTime = 0.5f;
    float shootInterval = 0.5f;

    void Start() override;
    void Update() override;
    void Shoot();

    void reflect(engine::Reflect& r) override;
};
