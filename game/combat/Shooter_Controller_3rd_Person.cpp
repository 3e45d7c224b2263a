/*
 * Drives the player's fighting each frame: locking on to enemies, aiming, firing, reloading and
 * switching weapons. Update reads the input and sets animator state, while the shot itself comes
 * from Shoot or Shoot_Projectile, which are exposed by name through reflect. Shoot only raises the
 * `shoot` flag; the next GunStep turns it into a trail towards the aimed point, and the damage is
 * dealt when that trail arrives. Equip decides whether the hand branch or the gun branch runs,
 * through `fightMode`.
 */
#include "game/combat/Shooter_Controller_3rd_Person.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/TrailRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/combat/CombatTargets.h"
#include "game/combat/Gun.h"
#include "game/combat/P_HitBox.h"
#include "game/combat/Projectile.h"
#include "game/combat/Weapon_Wheel.h"
#include "game/frame/CoolDown.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/SoundManager.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/VircamShake.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace {

// The horizontal unit direction from `from` to `to`, zero when they stand on one vertical.
Vector3 flat_direction(Vector3 from, Vector3 to) {
    // Height is dropped before normalizing, so turning towards a higher or lower target never
    // tilts the body.
    Vector3 d = to - from;
    d.y = 0;
    return d.normalized();
}

bool tagged(const Collider* c, std::string_view tag) { return c && c->gameObject()->tag == tag; }

void show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Puts a hit effect at a point, facing along the surface normal, and sends out one particle.
void burst(const Ref<ParticleSystem>& fx, Vector3 point, Vector3 normal) {
    if (!fx) return;
    Transform* t = fx->transform();
    t->set_position(point);
    // A near-zero normal has no direction, so the effect keeps its last rotation.
    if (normal.magnitude() > 1e-5f) t->set_rotation(Quaternion::LookRotation(normal));
    fx->Emit(1);
}

} // namespace

void Shooter_Controller_3rd_Person::Awake() {
    TPC = GetComponent<ThirdPersonController>();
    if (!Anim) Anim = GetComponent<Animator>();
    // DeadStep needs the hip bone to follow the fallen body.
    if (Anim) hipBone = Anim->GetBoneTransform(HumanBodyBones::Hips);
    cam = Camera::main();
}

void Shooter_Controller_3rd_Person::Start() {
    for (const Ref<Gun>& g : Guns)
        if (g) g->DisplayAmmoText();
    // A missing setting reads as 1, so aim assist starts on.
    AimAssist = Prefs::GetInt("aim_assist", 1) == 1;
    if (TPC) TPC->SetSensitivity(normalSensitivity);
}

// Null for an id outside the list or an empty slot, so callers test the result instead of the id.
Gun* Shooter_Controller_3rd_Person::GunAt(int id) const {
    return id >= 0 && size_t(id) < Guns.size() ? Guns[size_t(id)].get() : nullptr;
}

bool Shooter_Controller_3rd_Person::AimAssistApplies() const {
    // Depends on the numeric order of the weapon ids: those above kGripGun get no assist, nor does
    // the launcher.
    return TPC && TPC->isAiming && ID_Weapon <= kGripGun && ID_Weapon != kLauncher && AimAssist;
}

void Shooter_Controller_3rd_Person::Update() {
    if (!TPC) return;
    // Death comes first and ends the frame, so a dead player can't lock on, aim or fire.
    if (Player_Stats::Instance && Player_Stats::Instance->isDead) {
        DeadStep();
        return;
    }
    LockOn();
    // Runs before the input below, so a new aim state affects the aim ray and body turn from the
    // next frame.
    if (!fightMode) GunStep();
    if (Input::GetButtonDown("Aim") || Input::GetKeyDown("O")) {
        if (TPC->isAiming)
            ResetAiming();
        else
            SetAiming();
        PlaySFX(zoom);
    }
    FireStep();
}

void Shooter_Controller_3rd_Person::DeadStep() {
    if (hipBone) {
        // The hip hangs below this transform and moves with it, so its position is read first and
        // put back after the root has moved there.
        const Vector3 lying = hipBone->position();
        transform()->set_position(lying);
        hipBone->set_position(lying);
    }
    // Closes part of the remaining gap each frame: 2% at a frame time of 0.02 s.
    TPC->CameraAngleOverride += (kDeadTilt - TPC->CameraAngleOverride) * Mathf::Clamp01(Time::deltaTime);
}

void Shooter_Controller_3rd_Person::TurnToward(Vector3 point, float rate) {
    const Vector3 target = flat_direction(transform()->position(), point);
    Vector3 fwd = transform()->forward();
    // Blends the facing by frame time times rate: rate 7 at 0.02 s covers 14% of the difference.
    // The clamp keeps a long frame from overshooting.
    fwd = fwd + (target - fwd) * Mathf::Clamp01(Time::deltaTime * rate);
    // Opposite directions can cancel out to almost nothing, in which case the old facing stays.
    if (fwd.magnitude() > 1e-5f) transform()->set_rotation(Quaternion::LookRotation(fwd));
}

void Shooter_Controller_3rd_Person::LockOn() {
    // Lock-on lives in strafing without aiming; aiming strafes too but turns to the aimed point in
    // GunStep.
    if (!TPC->isSrafing || TPC->isAiming) {
        nearestEnemy = nullptr;
        return;
    }
    // The target is chosen anew only while no attack state holds root motion, so it doesn't change
    // in the middle of a blow.
    if (TPC->RootMotionOff) CheckNearbyEnemy();
    if (nearestEnemy) {
        // A hurt player keeps the target but stops turning to it until the reaction ends.
        if (!(Anim && Anim->GetBool(h_isHurting))) TurnToward(nearestEnemy->position(), 7);
    } else {
        TPC->SetisStrafing(false);
    }
}

// Finds the closest enemy and turns strafing on when one is near. LockOn turns strafing off again
// if no target was kept.
void Shooter_Controller_3rd_Person::CheckNearbyEnemy() {
    const Vector3 self = transform()->position();
    if (!Physics::CheckSphere(self, checkNearbyEnemy_Radius, enemyLayer, QueryTriggerInteraction::Ignore)) {
        nearestEnemy = nullptr;
        return;
    }
    if (TPC) TPC->SetisStrafing(true);
    // Sized before the query, which writes straight into this memory and may fill up to
    // maxEnemyColliders entries.
    enemyColliders.assign(size_t(std::max(0, maxEnemyColliders)), nullptr);
    const int n = Physics::OverlapSphereNonAlloc(self, checkNearbyEnemy_Radius, enemyColliders.data(),
                                                 maxEnemyColliders, enemyLayer, QueryTriggerInteraction::Collide);
    if (n <= 0) return;
    Transform* best = nullptr;
    // Starting from the reach limit rather than infinity also rejects enemies inside the sphere
    // but too far off; then `best` stays null. Distances are compared squared, so the limit is a
    // square too.
    float bestSq = kEnemyReachSq;
    for (int i = 0; i < n; ++i) {
        Transform* t = enemyColliders[size_t(i)]->transform();
        const float d = (t->position() - self).sqrMagnitude();
        if (d < bestSq) {
            bestSq = d;
            best = t;
        }
    }
    nearestEnemy = best;
}

void Shooter_Controller_3rd_Person::GunStep() {
    if (!cam) cam = Camera::main();
    if (!cam) return;
    // Aims through the middle of the screen, where z 0 leaves only the pixel position to matter.
    const Ray ray = cam->ScreenPointToRay({Screen::width * 0.5f, Screen::height * 0.5f, 0});
    RaycastHit hit;
    // A thick cast helps a near miss. If it meets nothing, or something not tagged "Enemy", the
    // exact ray below decides.
    if (AimAssistApplies() &&
        Physics::SphereCast(ray.origin, sphereCastradius, ray.direction, hit, kCastReach, aimAssistLayerMask) &&
        tagged(hit.collider, "Enemy")) {
        if (shoot) ShotSteps({hit.point, hit.normal, Ref<Collider>(hit.collider)});
        aimed_ = hit.point;
        if (debugAimAssist) {
            debugAimAssist->transform()->set_position(hit.point);
            debugAimAssist->SetActive(true);
        }
        // The crosshair gives way to the marker on the assisted target.
        show(crossHair, false);
        if (hitPoint) hitPoint->set_position(hit.point);
        if (debugAim) {
            // The marker is anchored at the centre of a panel centred on the screen.
            const Vector3 s = cam->WorldToScreenPoint(hit.point);
            auto* rt = debugAim->GetComponent<RectTransform>();
            Transform* parent = debugAim->transform()->parent();
            auto* prt = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
            Vector2 local;
            if (rt && RectTransform::ScreenPointToLocalPointInRectangle(prt, {s.x, s.y}, local)) rt->anchoredPosition = local;
            debugAim->gameObject()->SetActive(true);
        }
    } else {
        const bool hitSomething =
            Physics::Raycast(ray.origin, ray.direction, hit, kCastReach, aimColliderLayerMask);
        // With nothing hit, the aim falls on a fixed point ahead or on the far end of the ray.
        const Vector3 miss = missAim ? missAim->position() : ray.GetPoint(kCastReach);
        if (shoot) {
            if (hitSomething)
                ShotSteps({hit.point, hit.normal, Ref<Collider>(hit.collider)});
            else
                ShotSteps({miss, -ray.direction, {}});
        }
        show(debugAimAssist, false);
        if (debugAim) debugAim->gameObject()->SetActive(false);
        if (crossHair_img)
            crossHair_img->color = hitSomething && AimAssist && tagged(hit.collider, "Enemy") ? Color{1, 0, 0, 1}
                                                                                               : Color{1, 1, 1, 1};
        show(crossHair, true);
        aimed_ = hitSomething ? hit.point : miss;
        if (hitPoint) hitPoint->set_position(aimed_);
    }
    // After both branches, so the body turns to this frame's point; rate 20 at 0.02 s covers 40%
    // of the difference.
    if (TPC->isAiming) TurnToward(aimed_, 20);
    if (ID_Weapon == kGripGun && L_Hand_Grip) {
        if (Gun* g = GunAt(kGripGun); g && g->Weapon_L_Grip) {
            // Slides the left hand to the gun's grip over several frames. Both are local
            // positions, so the two must share a parent space.
            const Vector3 to = g->Weapon_L_Grip->localPosition();
            const Vector3 from = L_Hand_Grip->localPosition();
            L_Hand_Grip->set_localPosition(from + (to - from) * Mathf::Clamp01(Time::deltaTime * 10));
        }
    }
    // The button may be held: after a reload either the clip is full or the reserve is empty, so
    // the test below fails and nothing repeats.
    if (Input::GetButton("Reload") || Input::GetKeyDown("L")) {
        Gun* g = EquippedGun();
        if (g && g->max_ClipSize - g->current_Clip >= 1 && g->current_Ammo >= 1) Reload_Weapon();
    }
}

void Shooter_Controller_3rd_Person::ShotSteps(const ShotHit& hit) {
    // Lowered at once, so one call of Shoot makes one trail.
    shoot = false;
    if (muzzleFlash) muzzleFlash->Emit(1);
    if (VircamShake::Instance) VircamShake::Instance->ShakeCamera(intensity, duration, fadeIn, fadeOut);
    // The hit is resolved at the end of the trail's flight, so damage depends on trail_Prefab
    // being set.
    if (!trail_Prefab) return;
    const Vector3 from = trail_Origin ? trail_Origin->position() : transform()->position();
    GameObject* copy = Instantiate(trail_Prefab, from, Quaternion::identity());
    // The sniper hides the streak, but the copy still flies to carry the hit.
    if (auto* tr = copy->GetComponent<TrailRenderer>()) tr->enabled = trailRendererOn;
    start_sequence(SpawnTrail(Ref<GameObject>(copy), hit));
}

// Both arguments are copies, because the sequence runs on for frames after ShotSteps has returned.
Sequence Shooter_Controller_3rd_Person::SpawnTrail(Ref<GameObject> trail, ShotHit hit) {
    float time = 0;
    const Vector3 start = trail ? trail->transform()->position() : hit.point;
    auto* tr = trail ? trail->GetComponent<TrailRenderer>() : nullptr;
    const float trailTime = tr && tr->time > 0 ? tr->time : 1;
    while (time < trailLerp_Time) {
        if (trail) trail->transform()->set_position(start + (hit.point - start) * Mathf::Clamp01(time));
        // `time` is a share of the trail's own lifetime, not seconds: with a lifetime of 0.5 s, a
        // 0.02 s frame adds 0.04, so a trailLerp_Time of 1 takes about 25 frames.
        time += Time::deltaTime / trailTime;
        co_await Wait::frame();
    }
    if (trail) trail->transform()->set_position(hit.point);
    // Reached even if the trail object has gone, so the hit never depends on the visual surviving.
    TrailArrived(hit);
}

// A miss has no collider, matches neither tag and gets the plain hit effect.
void Shooter_Controller_3rd_Person::TrailArrived(const ShotHit& hit) {
    Collider* c = hit.collider.get();
    Gun* g = GunAt(ID_Weapon);
    if (tagged(c, "Enemy")) {
        burst(bloodEffect, hit.point, hit.normal);
        // The force runs against the surface normal, into the body: normal (0, 0, -1) with
        // bulletForce 100 gives (0, 0, 100).
        if (g) combat::DamageNpc(c->gameObject(), g->damage, hit.normal * -g->bulletForce);
    } else if (tagged(c, "Vehicle")) {
        burst(vehicleHitEffect, hit.point, hit.normal);
        if (auto* v = c->gameObject()->GetComponent<AIVehicle>(); v && g) v->ReduceVehicle_Health(g->vehicleDamage, false, false);
    } else {
        burst(hitEffect, hit.point, hit.normal);
    }
}

void Shooter_Controller_3rd_Person::HandCombatAttack() {
    // As in LockOn, a running attack keeps its target.
    if (TPC->RootMotionOff) CheckNearbyEnemy();
    TPC->isFighting = true;
    AnimBool(h_isFighting, true);
    if (Anim) {
        // A waiting hurt reaction is dropped so that the combo isn't cut off by it.
        Anim->ResetTrigger(h_hurt);
        Anim->SetTrigger(h_combo);
    }
}

void Shooter_Controller_3rd_Person::SetShooting(bool on) {
    isShooting = on;
    AnimBool(h_isShooting, on);
}

void Shooter_Controller_3rd_Person::FireStep() {
    const bool fire = Input::GetButton("Shoot") || Input::GetButtonDown("Attack") || Input::GetKey("P");
    // Being in the air counts as letting go of the trigger.
    if (!fire || !TPC->Grounded) {
        SetShooting(false);
        return;
    }
    if (fightMode) {
        HandCombatAttack();
        return;
    }
    // The first press also raises the gun, and the same frame goes on to the ammunition checks.
    if (!TPC->isAiming) {
        SetAiming();
        PlaySFX(zoom);
    }
    Gun* g = EquippedGun();
    if (!g) return;
    if (g->current_Clip < 1) {
        // An empty gun reloads by itself if it has a reserve; projectile weapons are left out and
        // fall through to the empty click.
        if (g->max_ClipSize - g->current_Clip >= 1 && g->current_Ammo >= 1 && !g->isProjectile) {
            Reload_Weapon();
            return;
        }
        SetShooting(false);
        // The flag spaces out the click while the trigger is held; the delayed call opens it again
        // after kNoAmmoClickGap.
        if (canPlayingNoAmmoSFX) {
            canPlayingNoAmmoSFX = false;
            PlaySFX(emptyGun);
            invoke("WaitFor_No_Ammo_SFX", kNoAmmoClickGap, [this] { canPlayingNoAmmoSFX = true; });
        }
        return;
    }
    // Only the animator learns of the firing here; no round is spent yet.
    SetShooting(true);
}

void Shooter_Controller_3rd_Person::Reload_Weapon() {
    Gun* g = EquippedGun();
    if (!g) return;
    // The rounds move at the start of the reload, not at its end. The wheel button then stays off
    // until P_Reload_Statemachine sees the reload state exit.
    g->Reload_Ammo();
    if (Anim) Anim->SetTrigger(h_reload);
    SetOpenWheel(false);
}

void Shooter_Controller_3rd_Person::SetAimCamera(bool on) {
    if (aimVirtualCamera) aimVirtualCamera->gameObject()->SetActive(on);
}

// ResetAiming undoes these steps one for one; a change to either has to be matched in the other.
void Shooter_Controller_3rd_Person::SetAiming() {
    TPC->SetisAiming(true);
    TPC->SetisStrafing(true);
    SetAimCamera(true);
    if (VircamShake::Instance) VircamShake::Instance->SetAimVirtualCamera();
    if (Aim_Rig) Aim_Rig->weight = 1;
    if (ID_Weapon == kSniper) {
        show(ScopeView, true);
        TPC->SetSensitivity(scope_aimSensitivity);
    } else {
        TPC->SetSensitivity(aimSensitivity);
    }
}

void Shooter_Controller_3rd_Person::ResetAiming() {
    if (!TPC) return;
    TPC->SetisAiming(false);
    TPC->SetisStrafing(false);
    SetAimCamera(false);
    if (VircamShake::Instance) VircamShake::Instance->SetPlayerVirtualCamera();
    // One normal value serves for all weapons, so the scope's sensitivity needs no case of its own
    // here.
    TPC->SetSensitivity(normalSensitivity);
    if (Aim_Rig) Aim_Rig->weight = 0;
    if (ID_Weapon == kSniper) show(ScopeView, false);
}

void Shooter_Controller_3rd_Person::Reset_to_Hand_Combat() {
    if (ID_Weapon == kFists) return;
    ResetAiming();
    // The switch goes through the wheel, not straight to Equip; without a wheel only the aim is
    // dropped.
    if (weapon_Wheel) weapon_Wheel->Set_Equip(kFists);
}

AimConstraint* Shooter_Controller_3rd_Person::GunAimConstraint() const {
    // The constraint is found by position, as the rig's third child, so the order of the children
    // matters.
    if (!Aim_Rig || Aim_Rig->transform()->childCount() < 3) return nullptr;
    return Aim_Rig->transform()->GetChild(2)->gameObject()->GetComponent<AimConstraint>();
}

void Shooter_Controller_3rd_Person::ShowGun(int id) {
    // The old gun is hidden first, so equipping the same gun again ends with it shown.
    // ID_Weapon_Temp must still hold the old id at this point.
    if (Gun* old = GunAt(ID_Weapon_Temp)) old->Enable(false);
    if (Gun* g = GunAt(id)) g->Enable(true);
}

void Shooter_Controller_3rd_Person::SetUpperBodyPose(bool on) {
    if (!Anim) return;
    // A controller without that layer gives a negative index and is left alone.
    if (const int l = Anim->GetLayerIndex(kGunLayer); l >= 0) Anim->SetLayerWeight(l, on ? 1.f : 0.f);
}

void Shooter_Controller_3rd_Person::Equip(int id) {
    if (TPC) TPC->SetSensitivity(normalSensitivity);
    // The scope belongs to the sniper rifle alone; aim mode itself carries over to the next gun.
    if (id != kSniper) show(ScopeView, false);
    auto rigWeight = [](const Ref<Rig>& r, float w) {
        if (r) r->weight = w;
    };
    // The hand branch leaves ID_Weapon and ID_Weapon_Temp on the last gun and records its own
    // choice in handId_, which HitBox_On reads.
    if (id == kFists || id == kMelee) {
        handId_ = id;
        SetAimCamera(false);
        if (Gun* old = GunAt(ID_Weapon_Temp)) old->Enable(false);
        show(meleWeapon, id == kMelee);
        AnimFloat(h_ID_Weapon, float(id));
        rigWeight(Hand_Fix_Rig, 0);
        fightMode = true;
        // The animator's fight mode is 0 for fists, 1 for the melee weapon and 2 for guns.
        AnimFloat(h_fightMode, id == kFists ? 0.f : 1.f);
        AnimFloat(h_idleMode, id == kFists ? 0.f : 1.f);
        show(meleUI, true);
        show(shooterUI, false);
        SetUpperBodyPose(false);
        return;
    }
    Gun* g = GunAt(id);
    fightMode = false;
    ID_Weapon = id;
    AnimFloat(h_fightMode, 2);
    const bool sniper = id == kSniper;
    if (aimVirtualCamera) {
        aimVirtualCamera->fieldOfView = sniper ? sniperZoom : gunZoom;
        aimVirtualCamera->shoulderOffset.z = sniper ? 2.f : 0.f;
    }
    trailRendererOn = !sniper;
    AimConstraint* aim = GunAimConstraint();
    // Throwables are held without the gun's aim constraint and hand correction, so both weights go
    // to 0.
    if (aim) aim->weight = id == kThrowables ? 0.f : 1.f;
    rigWeight(Hand_Fix_Rig, id == kThrowables ? 0.f : 1.f);
    ShowGun(id);
    show(meleWeapon, false);
    AnimFloat(h_ID_Weapon, float(id));
    // Updated only after ShowGun has used the previous value to hide the old gun.
    ID_Weapon_Temp = id;
    if (g) {
        // Trails and projectiles start from here, so it has to follow the gun in hand.
        trail_Origin = g->trail_Origin;
        if (id != kThrowables) {
            if (muzzleFlash && trail_Origin) {
                // The one muzzle flash is shared by the guns and moves to the new muzzle, zeroed
                // so it sits exactly there.
                muzzleFlash->transform()->SetParent(trail_Origin.get(), false);
                muzzleFlash->transform()->set_localPosition({});
            }
            if (L_Hand_Grip && g->Weapon_L_Grip) {
                // Snaps on a switch; GunStep later only eases small differences for kGripGun.
                L_Hand_Grip->set_localPosition(g->Weapon_L_Grip->localPosition());
                L_Hand_Grip->set_localRotation(g->Weapon_L_Grip->localRotation());
            }
            intensity = g->intensity;
        }
        // The round on the weapon shows only while one is loaded.
        if ((id == kThrowables || id == kLauncher) && g->missile) g->missile->SetActive(g->current_Clip > 0);
    }
    show(meleUI, false);
    show(shooterUI, true);
    SetUpperBodyPose(true);
}

void Shooter_Controller_3rd_Person::SetOpenWheel(bool on) {
    if (openWheel) openWheel->interactable = on;
}

void Shooter_Controller_3rd_Person::Slap() {
    if (!TPC) return;
    // The cooldown starts only from a slap made outside a running attack.
    if (TPC->RootMotionOff) {
        CheckNearbyEnemy();
        if (slapCoolDown) slapCoolDown->StartCoolDown();
    }
    TPC->isFighting = true;
    AnimBool(h_isFighting, true);
    if (Anim) {
        Anim->ResetTrigger(h_hurt);
        Anim->SetTrigger(h_combo);
    }
    // Makes HitBox_On choose the slap's hitbox; the attack state's exit clears it.
    AnimBool(h_canSlap, true);
}

void Shooter_Controller_3rd_Person::Shoot() {
    Gun* g = EquippedGun();
    if (!g) return;
    if (g->current_Clip > 0) {
        // The round is spent now, while the trail starts in the next GunStep.
        shoot = true;
        g->Reduce_Ammo();
    } else if (g->current_Ammo > 0) {
        Reload_Weapon();
    }
}

Projectile* Shooter_Controller_3rd_Person::LaunchProjectile(const Template& t) {
    if (!t) return nullptr;
    const Vector3 from = trail_Origin ? trail_Origin->position() : transform()->position();
    const Quaternion facing = cam ? cam->transform()->rotation() : transform()->rotation();
    GameObject* copy = Instantiate(t, from, facing);
    auto* p = copy->GetComponent<Projectile>();
    // Aimed from the muzzle at the aimed point, since the camera's own direction would miss by the
    // distance between the two. Without a hitPoint it flies straight ahead.
    const Vector3 to = hitPoint ? hitPoint->position() : from + facing * Vector3::forward();
    if (p) p->Throw((to - from).normalized());
    return p;
}

void Shooter_Controller_3rd_Person::Shoot_Projectile() {
    Gun* g = EquippedGun();
    if (!g || g->current_Clip <= 0) return;
    // The model in the hand disappears as its flying copy is launched.
    show(g->missile, false);
    if (ID_Weapon != kThrowables) {
        if (muzzleFlash) muzzleFlash->Emit(1);
        LaunchProjectile(g->projectile);
        if (VircamShake::Instance) VircamShake::Instance->ShakeCamera(intensity, duration, fadeIn, fadeOut);
    } else if (grenadeType != 0) {
        // Remote bombs are remembered so that ExplodeRemoteBomb can find them, and the first one
        // brings up the button.
        if (Projectile* bomb = LaunchProjectile(g->projectile2)) remoteBombs.emplace_back(bomb);
        show(bombRemote_Button, true);
    } else {
        LaunchProjectile(g->projectile);
    }
    // Comes last, so the launch above still belongs to a loaded round.
    g->Reduce_Ammo();
}

void Shooter_Controller_3rd_Person::ExplodeRemoteBomb() {
    if (!remoteBombs.empty()) {
        if (SoundManager::Instance)
            SoundManager::Instance->PlaySFX_player(SoundManager::Instance->Explosion_Bomb,
                                                   float(remoteBombs.size()) * 0.5f + 1);
        for (const Ref<Projectile>& b : remoteBombs)
            if (b) b->Explode_Invoke(Random::Range(0.f, kBombSpread));
        remoteBombs.clear();
    }
    show(bombRemote_Button, false);
}

void Shooter_Controller_3rd_Person::Reload_Projectile() {
    Gun* g = EquippedGun();
    if (!g) return;
    show(g->missile, g->current_Clip > 0);
    PlaySFX(g->current_Clip < 1 ? emptyGun : loadProjectile);
}

void Shooter_Controller_3rd_Person::Reload_RPG() {
    Gun* g = EquippedGun();
    // Only plays the animation; no rounds move here.
    if (g && (g->current_Clip > 0 || g->current_Ammo > 0) && Anim) Anim->SetTrigger(h_reload);
}

void Shooter_Controller_3rd_Person::Unload_Magazine() {
    if (Gun* g = EquippedGun()) g->UnLoad_Magazine();
    PlaySFX(UnloadMagazine);
}

void Shooter_Controller_3rd_Person::Load_Magazine() { PlaySFX(loadMagazine); }
void Shooter_Controller_3rd_Person::PlaySwing_SFX() { PlaySFX(swing); }

void Shooter_Controller_3rd_Person::PlaySFX(const ClipPtr& clip, float volume) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX_player(clip, volume);
}

void Shooter_Controller_3rd_Person::OnAnimatorIK(int) {
    if (!TPC || !Anim) return;
    if (TPC->isSrafing || !TPC->RootMotionOff || !TPC->Grounded || TPC->isCrouching || TPC->isSwimming) {
        // The weight drops to 0 at once but eases back later, 6% of the gap in a 0.02 s frame, so
        // the head doesn't snap round.
        lookWeight = 0;
        Anim->SetLookAtWeight(0);
        return;
    }
    lookWeight += (kLookRest - lookWeight) * Mathf::Clamp01(Time::deltaTime * 3);
    Anim->SetLookAtWeight(lookWeight, 0.5f, 1, 0.5f, 0.5f);
    Vector3 fwd = cam ? cam->transform()->forward() : transform()->forward();
    // Flattened, so looking up or down with the camera doesn't raise or lower the point looked at.
    fwd.y = 0;
    Anim->SetLookAtPosition(transform()->position() + fwd.normalized() * kLookAhead);
}

void Shooter_Controller_3rd_Person::HitBox_On() {
    Ref<P_HitBox> box;
    // The slap goes first, as it can be made with either hand weapon equipped.
    if (Anim && Anim->GetBool(h_canSlap))
        box = slapHitBox;
    else if (handId_ == kMelee)
        box = meleHitBox;
    else
        box = fistHitBox;
    if (!box) return;
    box->Set_Hurt_ID(HurtOfState());
    // The NPC reads the side it is struck from off the hitbox's facing: the way the player faces.
    box->transform()->set_rotation(transform()->rotation());
    // Switched on last, with id and facing already in place for the first contact; OnEnable arms
    // it for one hit.
    box->gameObject()->SetActive(true);
}

void Shooter_Controller_3rd_Person::HitBox_Off() {
    // Turns off all three, since the slap flag or hand weapon may have changed since HitBox_On
    // chose one.
    for (const Ref<P_HitBox>& b : {fistHitBox, slapHitBox, meleHitBox})
        if (b) b->gameObject()->SetActive(false);
}

int Shooter_Controller_3rd_Person::HurtOfState() const {
    // The last blow of a combo and the slap knock the NPC back; the others are light hits.
    static constexpr std::pair<std::string_view, int> kHurt[] = {
        {"Punch_1", 0}, {"Punch_2", 1}, {"Punch_3", 4}, {"Mele_1", 2}, {"Mele_2", 4}, {"Slap", 4}};
    const std::string_view state = Anim ? Anim->currentStateName(0) : std::string_view{};
    // The names must match the animator's states exactly; an unknown state counts as a light hit,
    // 0.
    for (const auto& [name, id] : kHurt)
        if (name == state) return id;
    return 0;
}

void Shooter_Controller_3rd_Person::reflect(Reflect& r) {
    r.field("intensity", intensity);
    r.field("fadeIn", fadeIn);
    r.field("fadeOut", fadeOut);
    r.field("duration", duration);
    r.field("ID_Weapon", ID_Weapon);
    r.field("ID_Weapon_Temp", ID_Weapon_Temp);
    r.field("meleUI", meleUI);
    r.field("shooterUI", shooterUI);
    r.field("sphereCastradius", sphereCastradius);
    r.field("AimAssist", AimAssist);
    r.field("openWheel", openWheel);
    r.field("normalSensitivity", normalSensitivity);
    r.field("aimSensitivity", aimSensitivity);
    r.field("scope_aimSensitivity", scope_aimSensitivity);
    r.field("gunZoom", gunZoom);
    r.field("sniperZoom", sniperZoom);
    r.field("isShooting", isShooting);
    r.field("shoot", shoot);
    r.field("lookWeight", lookWeight);
    r.field("bombTimer", bombTimer);
    r.field("grenadeType", grenadeType);
    r.field("trailLerp_Time", trailLerp_Time);
    r.field("canPlayingNoAmmoSFX", canPlayingNoAmmoSFX);
    r.field("meleWeaponType", meleWeaponType);
    r.field("fightMode", fightMode);
    r.field("checkNearbyEnemy_Radius", checkNearbyEnemy_Radius);
    r.field("maxEnemyColliders", maxEnemyColliders);
    r.field("nearestEnemy", nearestEnemy);
    // Exposes only the number of bombs, with no way to set it.
    r.property("remoteBombs", [this] { return (long long)remoteBombs.size(); });
    // These names are how callers outside the class's C++ interface reach the methods, so renaming
    // a string cuts them off.
    r.method("ResetAiming", &Shooter_Controller_3rd_Person::ResetAiming);
    r.method("SetAiming", &Shooter_Controller_3rd_Person::SetAiming);
    r.method("Reset_to_Hand_Combat", &Shooter_Controller_3rd_Person::Reset_to_Hand_Combat);
    r.method("Death", &Shooter_Controller_3rd_Person::Death);
    r.method("Equip", &Shooter_Controller_3rd_Person::Equip);
    r.method("SetOpenWheel", &Shooter_Controller_3rd_Person::SetOpenWheel);
    r.method("Slap", &Shooter_Controller_3rd_Person::Slap);
    r.method("ExplodeRemoteBomb", &Shooter_Controller_3rd_Person::ExplodeRemoteBomb);
    r.method("Reload_Weapon", &Shooter_Controller_3rd_Person::Reload_Weapon);
    r.method("Shoot", &Shooter_Controller_3rd_Person::Shoot);
    r.method("Shoot_Projectile", &Shooter_Controller_3rd_Person::Shoot_Projectile);
    r.method("Reload_Projectile", &Shooter_Controller_3rd_Person::Reload_Projectile);
    r.method("Reload_RPG", &Shooter_Controller_3rd_Person::Reload_RPG);
    r.method("Unload_Magazine", &Shooter_Controller_3rd_Person::Unload_Magazine);
    r.method("Load_Magazine", &Shooter_Controller_3rd_Person::Load_Magazine);
    r.method("PlaySwing_SFX", &Shooter_Controller_3rd_Person::PlaySwing_SFX);
    r.method("HitBox_On", &Shooter_Controller_3rd_Person::HitBox_On);
    r.method("HitBox_Off", &Shooter_Controller_3rd_Person::HitBox_Off);
}
