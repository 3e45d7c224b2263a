#pragma once
// The player's health: bullet, melee, car and blast hits, the health gauge, the medical kit, the revive screen,
// death in slow motion and the restart that follows.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ads/RewardedAd.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"

class CharacterComponents;
class RagDoll;

class Player_Health : public engine::Component {
public:
    // Only traffic cars faster than this hurt the player.
    static constexpr float kCarHitSpeed = 20;
    static constexpr float kCarHitDamage = 20;

    float maxHealth = 100;
    float currentHealth = 100;
    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::GameObject> ReviveScreen;
    int id_hurt = 0;
    engine::Ref<CharacterComponents> CC;
    engine::Ref<engine::Image> healthBar;
    float restartTime = 3;
    engine::Ref<RagDoll> ragDoll;
    engine::Ref<engine::Transform> boneRoot;
    engine::Vector3 hitPoint = engine::Vector3::zero();
    engine::Ref<engine::GameObject> Main_Canvas;
    engine::Ref<engine::GameObject> DeadScreen;
    int ID_HurtHash = engine::Animator::StringToHash("ID_Hurt");
    int comboHash = engine::Animator::StringToHash("combo");
    int hurtHash = engine::Animator::StringToHash("hurt");
    engine::ClipPtr die;
    std::vector<engine::ClipPtr> hurtSFX;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override { Activate_Listener(false); }

    void Take_BulletDamage(float amount, engine::Vector3 force);
    // A melee-strength hit.
    void TakeDamage(float amount);
    void ReduceHealth(float amount);
    void RefillHealth();
    void Die();
    void BlastDie();
    void Revive();
    void Activate_Listener(bool on);
    void RestartLevel();
    // A melee strike from a hitbox whose forward is `hitboxForward`; false when it does not land (the player's
    // fight state is running), so the hitbox stays armed.
    bool MeleeHit(float damage, engine::Vector3 hitboxForward);
    // The revive advertisement `shown` is up; if it goes without granting its reward, the player dies rather
    // than being left frozen with no screen.
    void WatchingAd(std::shared_ptr<engine::RewardedAd> shown);
    // A hit by a traffic car moving at `speed`, whose forward is `carForward`.
    void CarHit(float speed, engine::Vector3 carForward);
    void ComputeHitDirection(float dir);
    // The hurt direction for a hit coming `dir` degrees round from the player's forward.
    static int HitDirection(float dir);

    void reflect(engine::Reflect& r) override;

private:
    void CheckZeroHealth();
    void ShowHealth();
    // What both deaths share after their own first steps.
    void DeathCommon();
    engine::Sequence AwaitAdEnd(std::shared_ptr<engine::RewardedAd> shown);

    bool dead_ = false;
};
