#pragma once
// The player's on-foot combat: fists and the melee weapon with combo attacks that turn toward the nearest enemy;
// guns with an aim mode, a screen-centre hit scan each frame, shots drawn as trails that deal damage on arrival,
// aim assist, clips and reloads; rockets, grenades and remote bombs.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class Gun;
class Projectile;
class ThirdPersonController;
class Weapon_Wheel;
class CoolDown;
class P_HitBox;

// Where a shot lands: the collider is held by handle, since it may be gone by the time the trail arrives.
struct ShotHit {
    engine::Vector3 point{};
    engine::Vector3 normal{0, 1, 0};
    engine::Ref<engine::Collider> collider;
};

class Shooter_Controller_3rd_Person : public engine::Component {
public:
    static constexpr int kFists = 11;
    static constexpr int kMelee = 12;
    static constexpr int kThrowables = 5;
    static constexpr int kLauncher = 2;
    static constexpr int kSniper = 4;
    static constexpr int kGripGun = 3;       // the gun whose left-hand grip follows its grip point
    static constexpr float kCastReach = 999;
    static constexpr float kDeadTilt = 80;   // degrees the camera tilts toward over a dead player
    static constexpr float kNoAmmoClickGap = 0.5f;
    static constexpr float kEnemyReachSq = 1000;   // squared distance beyond which no enemy is locked on
    static constexpr float kLookAhead = 25;        // how far ahead of the player the head looks
    static constexpr float kLookRest = 0.3f;       // the head look's weight at rest
    // The animator layer that holds the guns, weighted in only in gun mode.
    static constexpr std::string_view kGunLayer = "UpperBody";
    static constexpr float kBombSpread = 0.3f;     // remote bombs go off within this many seconds of each other

    engine::ClipPtr swing;
    float intensity = 0;
    float fadeIn = 10, fadeOut = 5, duration = 0.1f;
    int ID_Weapon = 0;
    int ID_Weapon_Temp = 0;
    engine::Ref<engine::Transform> L_Hand_Grip;
    engine::Ref<engine::GameObject> meleWeapon;
    std::vector<engine::Ref<Gun>> Guns;
    engine::Ref<engine::GameObject> meleUI;
    engine::Ref<engine::GameObject> shooterUI;
    float sphereCastradius = 1;
    engine::Ref<engine::GameObject> debugAimAssist;
    engine::Ref<engine::Image> debugAim;
    engine::Ref<engine::GameObject> crossHair;
    engine::Ref<engine::Image> crossHair_img;
    int aimAssistLayerMask = 0;
    bool AimAssist = true;
    engine::Ref<engine::Animator> Anim;
    engine::Ref<ThirdPersonController> TPC;
    engine::Ref<engine::Rig> Aim_Rig;
    engine::Ref<engine::Rig> Hand_Fix_Rig;
    engine::Ref<engine::VirtualCamera> aimVirtualCamera;
    float normalSensitivity = 1, aimSensitivity = 0.6f, scope_aimSensitivity = 0.25f;
    int aimColliderLayerMask = 0;
    engine::Ref<engine::Transform> hitPoint;
    engine::Ref<engine::Transform> missAim;
    float gunZoom = 40, sniperZoom = 15;
    engine::Ref<engine::GameObject> ScopeView;
    engine::Ref<engine::Button> openWheel;
    engine::Ref<Weapon_Wheel> weapon_Wheel;
    bool isShooting = false;
    engine::Ref<engine::ParticleSystem> muzzleFlash, hitEffect, bloodEffect, vehicleHitEffect;
    engine::Ref<engine::Transform> trail_Origin;
    bool shoot = false;
    float lookWeight = kLookRest;
    engine::Ref<engine::GameObject> bombRemote_Button;
    float bombTimer = 2.5f;
    std::vector<engine::Ref<Projectile>> remoteBombs;
    int grenadeType = 0;
    engine::Template trail_Prefab;
    float trailLerp_Time = 0.5f;
    bool canPlayingNoAmmoSFX = true;
    int meleWeaponType = 0;
    bool fightMode = true;
    int enemyLayer = 0;
    float checkNearbyEnemy_Radius = 5;
    int maxEnemyColliders = 10;
    std::vector<engine::Collider*> enemyColliders;
    engine::Ref<engine::Transform> nearestEnemy;
    engine::Ref<CoolDown> slapCoolDown;
    engine::Ref<engine::Transform> hipBone;
    engine::Ref<engine::Camera> cam;
    engine::ClipPtr UnloadMagazine, loadMagazine, loadProjectile, emptyGun, zoom;
    // Copies of the trail template draw or not, as the template's renderer is set (off for the sniper).
    bool trailRendererOn = true;
    // The melee hit colliders the attack clips switch on and off.
    engine::Ref<P_HitBox> fistHitBox, slapHitBox, meleHitBox;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;

    void ResetAiming();
    void SetAiming();
    void Reset_to_Hand_Combat();
    void Death() { Reset_to_Hand_Combat(); }
    void Equip(int id);
    void SetOpenWheel(bool on);
    void Slap();
    void ExplodeRemoteBomb();
    void Reload_Weapon();
    void CheckNearbyEnemy();

    // Animation events of the shot, throw, reload and swing clips.
    void Shoot();
    void Shoot_Projectile();
    void Reload_Projectile();
    void Reload_RPG();
    void Unload_Magazine();
    void Load_Magazine();
    void PlaySwing_SFX();
    // The attack clips' strike and its end: the hitbox of the attack is armed with the state's hurt id.
    void HitBox_On();
    void HitBox_Off();

    // The gun at a weapon id, or null where the scene holds none.
    Gun* GunAt(int id) const;
    Gun* EquippedGun() const { return GunAt(ID_Weapon); }
    // Whether aim assist takes the shot: aiming, a hit-scan gun it serves, and switched on.
    bool AimAssistApplies() const;

    void reflect(engine::Reflect& r) override;
    // The last point the hit scan aimed at, for tests and the console.
    engine::Vector3 aimedPoint() const { return aimed_; }

private:
    engine::Vector3 aimed_{};
    // Hashed once, when the component is made.
    const int h_isHurting = engine::Animator::StringToHash("isHurting");
    const int h_isShooting = engine::Animator::StringToHash("isShooting");
    const int h_isFighting = engine::Animator::StringToHash("isFighting");
    const int h_canSlap = engine::Animator::StringToHash("canSlap");
    const int h_hurt = engine::Animator::StringToHash("hurt");
    const int h_combo = engine::Animator::StringToHash("combo");
    const int h_reload = engine::Animator::StringToHash("reload");
    const int h_ID_Weapon = engine::Animator::StringToHash("ID_Weapon");
    const int h_fightMode = engine::Animator::StringToHash("fightMode");
    const int h_idleMode = engine::Animator::StringToHash("idleMode");

    void DeadStep();
    void LockOn();
    void GunStep();
    void FireStep();
    void TurnToward(engine::Vector3 point, float rate);
    void ShotSteps(const ShotHit& hit);
    void HandCombatAttack();
    void SetShooting(bool on);
    void PlaySFX(const engine::ClipPtr& clip, float volume = 1);
    void SetAimCamera(bool on);
    void ShowGun(int id);
    Projectile* LaunchProjectile(const engine::Template& t);
    engine::AimConstraint* GunAimConstraint() const;
    int HurtOfState() const;
    void SetUpperBodyPose(bool on);
    int handId_ = kFists;   // fists or the melee weapon, whichever hand combat is on
    engine::Sequence SpawnTrail(engine::Ref<engine::GameObject> trail, ShotHit hit);
    void TrailArrived(const ShotHit& hit);
    void AnimBool(int h, bool v) { if (Anim) Anim->SetBool(h, v); }
    void AnimFloat(int h, float v) { if (Anim) Anim->SetFloat(h, v); }
};
