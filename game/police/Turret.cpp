/*
 * Turns its object toward a target, aims the first child at it and fires on a randomised timer,
 * all only while canShoot is set. Start takes the target from the AIManager singleton and Shoot
 * takes the bullet template from it, so without a manager the shot has flash but neither sound
 * source nor aim is affected by that.
 */
#include "game/police/Turret.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/frame/SoundManager.h"
#include "game/police/AimTurn.h"
#include "game/population/AIManager.h"

using namespace engine;

void Turret::Start() {
    if (AIManager* ai = AIManager::Instance.get()) target = ai->player;
}

void Turret::Update() {
    if (!canShoot) return;
    Transform* t = transform();
    if (Transform* goal = target.get()) {
        // With the default 15 the factor is 0.25 for a frame of 1/60 s; the clamp holds it at 1
        // once a frame lasts longer than 1/15 s.
        turn_level_toward(*t, goal->position(), Mathf::Clamp01(Time::deltaTime * aimTowardsTime));
        if (t->childCount() > 0) t->GetChild(0)->LookAt(goal->position() + aim_Offset);
    }
    // The firing timer needs no target, and it stands still while canShoot is off.
    timer += Time::deltaTime;
    if (timer >= shootInterval) {
        timer = 0;
        // Each shot draws the wait for the next one, between 0.1 and shootIntervalTime, 0.5 s by
        // default.
        shootInterval = Random::Range(kShortestInterval, shootIntervalTime);
        Shoot();
    }
}

void Turret::Shoot() {
    if (muzzleFlash) muzzleFlash->Emit(1);
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayGunShot_NPC(kGunType, gunShot_Volume);
    AIManager* ai = AIManager::Instance.get();
    Transform* muzzle = trail_Origin ? trail_Origin.get() : transform();
    if (ai && ai->bullet) Instantiate(ai->bullet, muzzle->position(), muzzle->rotation());
}

void Turret::reflect(Reflect& r) {
    r.field("target", target);
    r.field("aimTowardsTime", aimTowardsTime);
    r.field("canShoot", canShoot);
    r.field("aim_Offset", aim_Offset);
    r.field("muzzleFlash", muzzleFlash);
    r.field("trail_Origin", trail_Origin);
    r.field("gunShot_Volume", gunShot_Volume);
    r.field("timer", timer);
    r.field("shootIntervalTime", shootIntervalTime);
    r.field("shootInterval", shootInterval);
    r.method("Shoot", &Turret::Shoot);
}
