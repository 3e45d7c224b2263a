/*
 * Hits arrive through physics callbacks or direct calls, lower currentHealth in ReduceHealth and
 * leave a push in hitPoint for the ragdoll. When a bullet or melee hit empties the health,
 * CheckZeroHealth uses a kit or offers a revive while the player still counts as alive; a car hit
 * goes straight to Die. Die and BlastDie set dead_ and meet in DeathCommon, which ends in
 * RestartLevel. Revive's subscription to Givereward marks an offer still open: Revive and
 * DeathCommon remove it, and AwaitAdEnd lets the player die if it remains.
 */
#include "game/player/Player_Health.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/SceneLoader.h"
#include "game/frame/SoundManager.h"
#include "game/player/CharacterComponents.h"
#include "game/player/RagDoll.h"
#include "game/player/ThirdPersonController.h"
#include "game/police/E_HitBox.h"
#include "game/player/VircamShake.h"
#include "game/population/AIManager.h"
#include "game/shop/Actions.h"
#include "game/shop/Clipcast_Ads.h"
#include "game/traffic/TrafficCar.h"

using namespace engine;

namespace {

constexpr float kBulletCryChance = 0.2f;
constexpr float kMeleeCryChance = 0.35f;
constexpr float kMeleePush = 250;
constexpr float kCarPush = 300;
constexpr float kBlastUp = 700;
// Once an unrewarded advertisement has gone, how long a late reward may still take to arrive.
constexpr float kLateRewardGrace = 0.5f;

Shooter_Controller_3rd_Person* combat(const Ref<CharacterComponents>& cc) {
    return cc ? cc->shooter_Controller_3Rd_Person.get() : nullptr;
}

} // namespace

// Health starts full whatever currentHealth held before.
void Player_Health::Start() {
    id_hurt = 0;
    currentHealth = maxHealth;
}

// An armed NPC strike; one that does not land (the player is fighting back) stays armed.
void Player_Health::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go || !go->CompareTag("hitbox_E")) return;
    auto* box = go->GetComponent<E_HitBox>();
    if (!box || !box->hitOnce) return;
    // Disarming the box after a landed hit keeps one swing from hurting again on a further trigger
    // contact.
    if (MeleeHit(box->damage, other.transform()->forward())) box->hitOnce = false;
}

void Player_Health::OnCollisionEnter(const Collision& collision) {
    // Only a traffic car's "Vehicle_E" body hurts, and only when fast.
    if (!collision.collider || !collision.collider->CompareTag("Vehicle_E")) return;
    GameObject* o = collision.gameObject();
    const TrafficCar* car = o ? o->GetComponent<TrafficCar>() : nullptr;
    if (car) CarHit(car->speed, car->transform()->forward());
}

bool Player_Health::MeleeHit(float damage, Vector3 hitboxForward) {
    // A false result tells OnTriggerEnter to leave the hitbox armed.
    if (dead_ || (Anim && Anim->GetBool("isFighting"))) return false;
    hitPoint = hitboxForward * kMeleePush;
    // The direction must be set before TakeDamage, which hands id_hurt to the animator.
    ComputeHitDirection(Vector3::SignedAngle(transform()->forward(), hitboxForward, Vector3::up()));
    TakeDamage(damage);
    return true;
}

void Player_Health::CarHit(float speed, Vector3 carForward) {
    // The limit is strict: a car at exactly 20 does nothing.
    if (dead_ || speed <= kCarHitSpeed) return;
    // Health is reduced directly rather than through TakeDamage, so a car hit plays no hurt
    // animation and reaches neither the kit nor the revive offer. From 100 health, the fifth hit
    // leaves 0 and kills.
    ReduceHealth(kCarHitDamage);
    hitPoint = {carForward.x * kCarPush, kCarPush, carForward.z * kCarPush};
    if (VircamShake::Instance) VircamShake::Instance->ShakeCamera(5, 0.3f, 10, 5);
    if (currentHealth > 0) {
        // A survivor falls without a push; hitPoint is applied only in DeathCommon.
        if (ragDoll) ragDoll->TriggerRagdoll_NoForce();
    } else {
        Die();
    }
}

void Player_Health::Take_BulletDamage(float amount, Vector3 force) {
    if (dead_) return;
    if (!hurtSFX.empty() && AIManager::Instance && AIManager::Instance->Probability(kBulletCryChance) &&
        SoundManager::Instance)
        SoundManager::Instance->PlaySFX_player(hurtSFX[size_t(Random::Range(0, int(hurtSFX.size())))], 1);
    // Kept because death may come later, once a revive offer has failed, and DeathCommon then
    // pushes the body with the last stored force.
    hitPoint = force;
    ReduceHealth(amount);
    CheckZeroHealth();
}

void Player_Health::TakeDamage(float amount) {
    if (dead_) return;
    if (SoundManager::Instance) SoundManager::Instance->PlayMele_Hit(1, kMeleeCryChance, true, false);
    ReduceHealth(amount);
    if (Anim) {
        // The direction goes in before the trigger, so the hurt state starts with the right one.
        // Clearing the combo trigger drops an attack still waiting to start.
        Anim->SetFloat(ID_HurtHash, float(id_hurt));
        Anim->ResetTrigger(comboHash);
        Anim->SetTrigger(hurtHash);
    }
    // A melee hit breaks off aiming, while a bullet does not.
    if (CC && CC->thirdPersonController && CC->thirdPersonController->isAiming)
        if (auto* c = combat(CC)) c->ResetAiming();
    CheckZeroHealth();
}

// Only lowers the number and redraws the gauge; reacting to empty health is left to the caller.
void Player_Health::ReduceHealth(float amount) {
    currentHealth -= amount;
    ShowHealth();
}

void Player_Health::ShowHealth() {
    if (!healthBar) return;
    float a = std::clamp(currentHealth / maxHealth, 0.f, 1.f);
    // The gauge cannot show less than empty, though health may go below zero.
    healthBar->fillAmount = a;
    // The colour runs from green when full to red when empty: 75 of 100 gives red 0.25 and green
    // 0.75.
    healthBar->color = Color{1 - a, a, 0, 1};
}

// Leaves dead_ false even with health at or below zero, since RefillHealth and Revive both refuse
// a dead player.
void Player_Health::CheckZeroHealth() {
    if (currentHealth > 0) return;
    Player_Stats* stats = Player_Stats::Instance.get();
    bool kit = stats && !stats->MISC.empty() && stats->MISC[0].itemCount > 0;
    if (kit)
        RefillHealth();
    else if (ReviveScreen)
        ReviveScreen->SetActive(true);
}

void Player_Health::RefillHealth() {
    Player_Stats* stats = Player_Stats::Instance.get();
    if (!stats || dead_) return;
    // CheckZeroHealth tests the count before calling, so the shop opens here only for other
    // callers.
    if (stats->MISC.empty() || stats->MISC[0].itemCount <= 0) {
        stats->Open_ShopSpecificItem(2, 0);
        return;
    }
    // At full health the method ends before Use_MISC, so no kit is spent for nothing.
    if (currentHealth >= maxHealth) return;
    currentHealth = maxHealth;
    ShowHealth();
    stats->Use_MISC(0);
}

void Player_Health::Die() {
    // Guards against a second death, which would push the body again and schedule another restart.
    if (dead_) return;
    dead_ = true;
    if (Player_Stats::Instance) Player_Stats::Instance->isDead = true;
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX_player(die, 1);
    DeathCommon();
}

void Player_Health::BlastDie() {
    if (dead_) return;
    dead_ = true;
    if (Player_Stats::Instance) Player_Stats::Instance->isDead = true;
    // Detached first, so the thrown body does not stay tied to whatever the player was parented
    // to.
    transform()->SetParent(nullptr);
    // Replaces the push of any earlier hit with a strong upward one and a random sideways part.
    hitPoint = {float(Random::Range(-349, 351)), kBlastUp, float(Random::Range(-349, 351))};
    DeathCommon();
}

void Player_Health::DeathCommon() {
    if (Main_Canvas) Main_Canvas->SetActive(false);
    if (DeadScreen) DeadScreen->SetActive(true);
    // A car that kills a dying player closes the revive offer with it.
    if (ReviveScreen) ReviveScreen->SetActive(false);
    // Removing the listener keeps a late reward from reaching Revive and makes a waiting
    // AwaitAdEnd finish without acting.
    Activate_Listener(false);
    if (CC && CC->myRigidbody) CC->myRigidbody->isKinematic = true;
    if (ragDoll) ragDoll->EnableRagdoll();
    // The stored push goes to the first child of boneRoot, after the ragdoll has been enabled.
    if (boneRoot && boneRoot->childCount() > 0)
        if (auto* body = boneRoot->GetChild(0)->gameObject()->GetComponent<Rigidbody>())
            body->AddForce(hitPoint, ForceMode::Impulse);
    Time::timeScale = 0.5f;
    if (auto* c = combat(CC)) c->Death();
    invoke("RestartLevel", restartTime, [this] { RestartLevel(); });
}

void Player_Health::RestartLevel() {
    // Undoes the slow motion from DeathCommon, since the time scale is global and not part of this
    // component.
    Time::timeScale = 1;
    if (SceneLoader* loader = SceneLoader::Instance.get())
        start_sequence(loader->LoadScene_FadeInOut(SceneManager::GetActiveScene().buildIndex, LoadSceneMode::Single,
                                                   nullptr, SceneLoader::fadeDuration));
}

void Player_Health::Revive() {
    if (dead_) return;
    Time::timeScale = 1;
    currentHealth = maxHealth;
    ShowHealth();
    if (Player_Stats* stats = Player_Stats::Instance.get())
        if (stats->usedMisc) stats->usedMisc->Play();
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX_player(SoundManager::Instance->use_MISC, 1);
    // The offer is used up: another reward must not refill the health, and AwaitAdEnd must not
    // take the player for unrewarded.
    Activate_Listener(false);
}

// Removal has to run before this component goes away, as Givereward holds a reference to it;
// OnDestroy calls it for that reason.
void Player_Health::Activate_Listener(bool on) {
    if (on)
        Actions::Givereward.add(this, &Player_Health::Revive);
    else
        Actions::Givereward.remove(this, &Player_Health::Revive);
}

// Relies on the listener having been added, because without it AwaitAdEnd ends with no effect.
void Player_Health::WatchingAd(std::shared_ptr<RewardedAd> shown) { start_sequence(AwaitAdEnd(std::move(shown))); }

Sequence Player_Health::AwaitAdEnd(std::shared_ptr<RewardedAd> shown) {
    // The service drops the advertisement it showed once it has closed or failed.
    auto gone = [shown] { return !Clipcast_Ads::Instance || Clipcast_Ads::Instance->rewardedAd != shown; };
    // The condition keeps its own shared pointer, so the advertisement compared stays alive and
    // its address cannot pass to a new one.
    co_await Wait::until(gone);
    // Counted in real time, so a stopped or slowed game does not stretch the wait.
    co_await Wait::realtime(kLateRewardGrace);
    // No subscription left means that the player was revived or has died in the meantime.
    if (!Actions::Givereward.contains(this, &Player_Health::Revive)) co_return;
    Time::timeScale = 1;
    Die();
}

void Player_Health::ComputeHitDirection(float dir) { id_hurt = HitDirection(dir); }

// Takes degrees from -180 to 180, the limits belonging to codes 0 and 1. A strike heading against
// the player's forward gives 180 and code 0, one heading along it gives 0 and code 1; 100 gives 2
// and -100 gives 3.
int Player_Health::HitDirection(float dir) {
    if (dir >= 135 || dir <= -135) return 0;
    if (dir >= -45 && dir <= 45) return 1;
    if (dir > 45) return 2;
    return 3;
}

void Player_Health::reflect(Reflect& r) {
    r.field("maxHealth", maxHealth);
    r.field("currentHealth", currentHealth);
    r.field("Anim", Anim);
    r.field("ReviveScreen", ReviveScreen);
    r.field("id_hurt", id_hurt);
    r.field("CC", CC);
    r.field("healthBar", healthBar);
    r.field("restartTime", restartTime);
    r.field("ragDoll", ragDoll);
    r.field("boneRoot", boneRoot);
    r.field("hitPoint", hitPoint);
    r.field("Main_Canvas", Main_Canvas);
    r.field("DeadScreen", DeadScreen);
    // Offered through a getter alone, unlike the fields above.
    r.property("dead", [this] { return dead_; });
    r.method("Take_BulletDamage", &Player_Health::Take_BulletDamage);
    r.method("TakeDamage", &Player_Health::TakeDamage);
    r.method("ReduceHealth", &Player_Health::ReduceHealth);
    r.method("RefillHealth", &Player_Health::RefillHealth);
    r.method("Die", &Player_Health::Die);
    r.method("BlastDie", &Player_Health::BlastDie);
    r.method("Revive", &Player_Health::Revive);
    r.method("Activate_Listener", &Player_Health::Activate_Listener);
    r.method("RestartLevel", &Player_Health::RestartLevel);
    r.method("MeleeHit", &Player_Health::MeleeHit);
    r.method("CarHit", &Player_Health::CarHit);
}
