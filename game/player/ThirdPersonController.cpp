/*
 * Moves the player, turns the camera target, and keeps stamina, crouching and swimming in step
 * with the animator. Update runs in a fixed order: crouch and aim input, jump and gravity, ground
 * check, horizontal move, water. JumpAndGravity only works out _verticalVelocity; Move applies it
 * together with the horizontal step. LateUpdate turns the camera target once the frame's movement
 * is done. RagDoll takes control away through ragDollActive and ResetMovement.
 */
#include "game/player/ThirdPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Collider.h"
#include "engine/storage/Prefs.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/SoundManager.h"
#include "game/player/CharacterComponents.h"
#include "game/player/FixedJoystick.h"
#include "game/player/RagDoll.h"
#include "game/player/VircamShake.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

struct CapsuleSize {
    Vector3 center;
    float radius, height;
};
// Both capsules end close to the feet, at 0.93 - 1.8 / 2 = 0.03 standing and 0.63 - 1.18 / 2 =
// 0.04 crouching, so a switch hardly lifts or sinks the player. A change to one height needs a
// matching centre.
constexpr CapsuleSize kStanding{{0, 0.93f, 0}, 0.28f, 1.8f};
constexpr CapsuleSize kCrouching{{0, 0.63f, 0.25f}, 0.6f, 1.18f};

// Compares the squared length, so input shorter than 0.00001 counts as none.
bool is_zero(Vector2 v) { return v.x * v.x + v.y * v.y < 1e-10f; }

// One wrap of an angle into [-360, 360].
float wrap_once(float a) {
    // 370 becomes 10, while exactly 360 stays. A value more than one turn outside is not brought
    // fully back: 800 becomes 440.
    if (a < -360) return a + 360;
    if (a > 360) return a - 360;
    return a;
}

// Returns a reference into the bank, or to a static empty clip when the bank is empty; PlayerSound
// ignores an empty clip.
const ClipPtr& pick(const std::vector<ClipPtr>& bank) {
    static const ClipPtr none;
    return bank.empty() ? none : bank[size_t(Random::Range(0, int(bank.size())))];
}

} // namespace

// ---- lifecycle ----

void ThirdPersonController::Awake() { _animator = GetComponent<Animator>(); }

void ThirdPersonController::Start() {
    // Starts from the heading the target already has, so the first LateUpdate does not swing the
    // camera round.
    if (VircamCameraTarget) _vircamTargetYaw = VircamCameraTarget->rotation().eulerAngles().y;
    _controller = GetComponent<CharacterController>();
    stamina = Maxstamina;
    _animIDinputX = Animator::StringToHash("inputX");
    _animIDinputY = Animator::StringToHash("inputY");
    _animIDSpeed = Animator::StringToHash("Speed");
    _animIDMotionSpeed = Animator::StringToHash("MotionSpeed");
    _animIDGrounded = Animator::StringToHash("Grounded");
    _animIDJump = Animator::StringToHash("Jump");
    _animIDFreeFall = Animator::StringToHash("FreeFall");
    _animIDCrouch = Animator::StringToHash("isCrouching");
    _animIDAiming = Animator::StringToHash("isAiming");
    _animIDStrafing = Animator::StringToHash("isStrafing");
    _animIDSwimming = Animator::StringToHash("isSwimming");
    _animIDCanRagdoll = Animator::StringToHash("canRagdoll");
    // The stored sensitivity is applied the way the settings apply it live.
    Set_Main_Sensitivity(Prefs::GetFloat("sensitivity", 1));
}

void ThirdPersonController::Update() {
    // Death stops the whole step, gravity included. LateUpdate has no such check, so the camera
    // can still be turned.
    if (Player_Stats::Instance && Player_Stats::Instance->isDead) return;

    if (Input::GetKeyDown("C") || Input::GetButtonDown("Crouch")) ToggleCrouch();

    // While aiming and strafing, the animator's input pair comes from here and Move leaves it
    // alone. The values scaled by 10 are for the animator; when Move runs, it replaces input with
    // its own reading.
    if (isAiming && isSrafing) {
        if (isCrouching) SetCrouching(false);
        input = joyStick ? Vector2{joyStick->Horizontal() * 10, joyStick->Vertical() * 10} : Vector2{};
        SetAnimFloat(_animIDinputX, input.x, 0.1f);
        SetAnimFloat(_animIDinputY, input.y, 0.1f);
    }

    // Jump and gravity see the ground of the previous frame.
    JumpAndGravity();
    GroundedCheck();

    // With root motion on or the ragdoll active, the capsule gets no displacement from here. The
    // ragdoll also disables the capsule, hence the check before the empty move.
    if (RootMotionOff && !ragDollActive) Move();
    else if (_controller && _controller->enabled) _controller->Move(Vector3::zero());

    Water();
}

void ThirdPersonController::LateUpdate() {
    const float dt = Time::deltaTime;
    // The clamp keeps a long frame from overshooting: at t * dt = 0.2 the look value covers a
    // fifth of the gap, and from 1 upwards it lands on the axis value.
    _lookX = Mathf::Lerp(_lookX, Input::GetAxis("TouchPad X"), Mathf::Clamp01(t * dt));
    _lookY = Mathf::Lerp(_lookY, Input::GetAxis("TouchPad Y"), Mathf::Clamp01(t * dt));
    if (!LockCameraPosition) {
        _vircamTargetYaw += _lookX * current_Sensitivity * dt;
        _vircamTargetPitch -= _lookY * current_Sensitivity * dt;
    }
    _vircamTargetYaw = wrap_once(_vircamTargetYaw);
    // Wrapped before clamping, so a pitch of 370 is judged as 10 and not pushed to the top limit.
    _vircamTargetPitch = std::clamp(wrap_once(_vircamTargetPitch), BottomClamp, TopClamp);
    if (VircamCameraTarget)
        VircamCameraTarget->set_rotation(Quaternion::Euler(_vircamTargetPitch + CameraAngleOverride, _vircamTargetYaw, 0));
}

// ---- the frame step ----

void ThirdPersonController::ToggleCrouch() {
    // Toggling by this route ends aiming first. Update calls SetCrouching directly when aiming
    // makes the player stand up, because the aim must survive that.
    if (shooter_Controller) shooter_Controller->ResetAiming();
    SetCrouching(!isCrouching);
}

void ThirdPersonController::SetCrouching(bool on) {
    isCrouching = on;
    SetAnimBool(_animIDCrouch, on);
    if (!_controller) return;
    const CapsuleSize& s = on ? kCrouching : kStanding;
    _controller->center = s.center;
    _controller->radius = s.radius;
    _controller->height = s.height;
}

void ThirdPersonController::JumpAndGravity() {
    const float dt = Time::deltaTime;
    const Vector3 pos = transform()->position();
    if (Grounded) {
        // The flag was set in the air and is cleared here, so the landing effects happen once per
        // fall. The landing height picks between a knock-down into the ragdoll and a splash sound.
        if (canFallRagdoll) {
            canFallRagdoll = false;
            SetAnimBool(_animIDCanRagdoll, false);
            if (VircamShake::Instance) VircamShake::Instance->ShakeCamera(5, 0.3f, 10, 5);
            if (pos.y > kKnockDownAbove) {
                if (characterComponents && characterComponents->ragDoll) characterComponents->ragDoll->TriggerRagdoll_NoForce();
                PlayerSound(fall_Hit_Ground, 1);
                PlayerSound(hurt_Ground, 1);
            } else {
                PlayerSound(jumpLand_Water, 0.4f);
            }
        }
        // Refilled on each grounded frame and run down in the air, so a jump pressed just after
        // stepping off an edge still works.
        coyoteTimeCounter = coyoteTime;
        SetAnimBool(_animIDJump, false);
        SetAnimBool(_animIDFreeFall, false);
        // A small steady fall speed keeps the capsule pressed to the ground, and gravity does not
        // pile up while standing. An upward speed from a jump just started is left alone.
        if (_verticalVelocity < 0) _verticalVelocity = -2;
    } else {
        // Nothing within freeFallHeight below marks this as a fall that the landing must answer
        // for. The mark stays set even when the ground comes close again.
        if (pos.y > 0 && !Physics::Raycast(pos, Vector3::down(), freeFallHeight)) {
            canFallRagdoll = true;
            SetAnimBool(_animIDCanRagdoll, true);
        }
        coyoteTimeCounter -= dt;
        SetAnimBool(_animIDFreeFall, true);
    }

    // Falling speed stops growing at the terminal speed.
    if (_verticalVelocity > -_terminalVelocity) _verticalVelocity = std::max(_verticalVelocity + Gravity * dt, -_terminalVelocity);

    // The press is remembered for jumpBufferTime, so one made shortly before landing still jumps.
    // While crouching it is not recorded.
    if (Input::GetButtonDown("Jump") && !isCrouching) jumpBufferCounter = jumpBufferTime;
    else jumpBufferCounter -= dt;

    if (coyoteTimeCounter > 0 && jumpBufferCounter > 0 && !isJumping) {
        if (SoundManager::Instance) SoundManager::Instance->PlayMeleSwing();
        // Both counters are emptied so that one press gives one jump.
        coyoteTimeCounter = 0;
        jumpBufferCounter = 0;
        start_sequence(JumpCooldown());
        // The take-off speed that just reaches JumpHeight: a height of 1.2 with gravity -15 gives
        // sqrt(36) = 6. Gravity has to be negative, or the root has no real result.
        _verticalVelocity = std::sqrt(JumpHeight * -2 * Gravity);
        SetAnimBool(_animIDJump, true);
    }
}

// The result is used by JumpAndGravity on the next frame. Triggers do not count as ground, and the
// player's own position stands in when no check point is set.
void ThirdPersonController::GroundedCheck() {
    Vector3 at = groundCheckPos ? groundCheckPos->position() : transform()->position();
    Grounded = Physics::CheckSphere(at, GroundedRadius, GroundLayers, QueryTriggerInteraction::Ignore);
    SetAnimBool(_animIDGrounded, Grounded);
}

void ThirdPersonController::Move() {
    const float dt = Time::deltaTime;
    // Stick and keys are added and may exceed 1; the direction is normalized below, so the length
    // does not change the walking speed.
    input = {(joyStick ? joyStick->Horizontal() : 0) + Input::GetAxis("Horizontal"),
             (joyStick ? joyStick->Vertical() : 0) + Input::GetAxis("Vertical")};

    float target = MoveSpeed;
    if (!isSrafing && !isCrouching) {
        target = joyStick && joyStick->Run() ? SprintSpeed : MoveSpeed;
        // Sprinting replaces the input with straight ahead, so the player runs where the camera
        // looks even without a direction held. It costs one unit of stamina per second and is
        // refused while strafing or crouching.
        if ((Input::GetButton("Sprint") || Input::GetKey("LeftShift")) && stamina > 0) {
            target = speedRun;
            input = {0, 1};
            stamina -= dt;
            UpdateStaminaBar();
        }
    }
    const bool noInput = is_zero(input);
    if (noInput) {
        target = 0;
        if (stamina < Maxstamina) {
            // Recovers a share of what is missing, and only without input, so it slows towards
            // full: 10 missing over a 0.02 second frame gives back 0.02.
            stamina += (Maxstamina - stamina) * Mathf::Clamp01(0.1f * dt);
            UpdateStaminaBar();
        }
    }

    Vector3 v = _controller ? _controller->velocity() : Vector3::zero();
    float h = std::sqrt(v.x * v.x + v.z * v.z);
    const float offset = 0.1f;
    // Eases from the capsule's real horizontal speed, so a player stopped by a wall has to speed
    // up again. From 2 towards 5 with a rate of 10 and a 0.02 second frame, the speed becomes 2.6.
    // Within 0.1 of the target it snaps, which ends the approach.
    if (h < target - offset || h > target + offset) {
        _speed = Mathf::Lerp(h, target, Mathf::Clamp01(dt * SpeedChangeRate));
        _speed = std::nearbyint(_speed * 1000) / 1000;   // the default rounding: ties to even
    } else {
        _speed = target;
    }
    _animationBlend = Mathf::Lerp(_animationBlend, target, Mathf::Clamp01(dt * SpeedChangeRate));
    if (_animationBlend < 0.01f) _animationBlend = 0;

    Vector3 d = Vector3{input.x, 0, input.y}.normalized();
    Transform* body = transform();
    if (noInput) {
        inputZero = 0;
        // Falls twice as fast as it rises and stops a little below zero, so after a rest the next
        // start moves in the input direction for a moment before the body's facing takes over.
        if (!isSrafing && directionBlendDelay > -0.2f) directionBlendDelay -= 2 * dt;
    } else {
        inputZero = 1;
        float cameraYaw = _mainCamera ? _mainCamera->eulerAngles().y : 0;
        // The heading is measured from +z towards +x and is relative to the camera: input to the
        // right gives 90, and with the camera at 30 the target is 120.
        _targetRotation = std::atan2(d.x, d.z) * Mathf::Rad2Deg + cameraYaw;
        float yaw = Mathf::SmoothDampAngle(body->eulerAngles().y, _targetRotation, _rotationVelocity, RotationSmoothTime,
                                           Mathf::Infinity, dt);
        if (!isSrafing) {
            body->set_rotation(Quaternion::Euler(0, yaw, 0));
            if (directionBlendDelay < 1) directionBlendDelay += dt;
        }
    }

    // Without input _targetRotation keeps its last value, so the player slows down along the old
    // heading.
    Vector3 m = Quaternion::Euler(0, _targetRotation, 0) * Vector3::forward();
    if (!isSrafing) {
        // A weight of 0 follows the input and 1 follows the body's facing, so the path curves with
        // the turn. A DirectionBlend of 2 and a delay of 0.25 give 0.5, halfway between.
        m = Vector3::Lerp(m, body->forward(), Mathf::Clamp01(DirectionBlend * directionBlendDelay));
    } else if (!isAiming) {
        // Splits the movement direction into sideways and forward parts as the body sees them,
        // since a strafing body does not turn. inputZero brings both to 0 at rest.
        SetAnimFloat(_animIDinputX, inputZero * Vector3::Dot(m, body->right()), 0.1f);
        SetAnimFloat(_animIDinputY, inputZero * Vector3::Dot(m, body->forward()), 0.1f);
    }
    // Normalized again because a blend of two unit vectors is shorter than either: halfway between
    // directions 90 degrees apart it is about 0.71 long, which would slow the player in turns.
    if (_controller) _controller->Move(m.normalized() * (_speed * dt) + Vector3{0, _verticalVelocity * dt, 0});

    SetAnimFloat(_animIDSpeed, _animationBlend);
    SetAnimFloat(_animIDMotionSpeed, 1);
}

void ThirdPersonController::Water() {
    // Exactly at the water level counts as in the water. The isSwimming checks make entering and
    // leaving run on the change only, not on each frame.
    const float y = transform()->position().y;
    if (y > waterLevel_Height) {
        onWater = false;
        BottomClamp = bottom_Clamp;
        if (isSwimming) LeaveSwimming();
        if (SoundManager::Instance) SoundManager::Instance->SwapEnv_BGM(false);
        return;
    }
    onWater = true;
    // BottomClamp is the live pitch limit and bottom_Clamp the value to go back to on land. In
    // water the pitch cannot go below 0.
    BottomClamp = 0;
    if (y < swimLevel_Height && !isSwimming) EnterSwimming();
    else if (y >= swimLevel_Height && isSwimming) LeaveSwimming();
    if (isCrouching) ToggleCrouch();
    if (SoundManager::Instance) SoundManager::Instance->SwapEnv_BGM(true);
}

// Run once per entry, so the splash plays once. The weapon is put away before the combat controls
// are hidden, and LeaveSwimming undoes the flags and the hiding.
void ThirdPersonController::EnterSwimming() {
    if (shooter_Controller) shooter_Controller->Reset_to_Hand_Combat();
    SetAnimBool(_animIDSwimming, true);
    isSwimming = true;
    if (AIManager::Instance) AIManager::Instance->playerIsSwimming = AIManager::Instance->playerOutOf_reSpawnRange = true;
    ShowSwimHidden(false);
    PlayerSound(jumpLand_Water, 0.4f);
}

void ThirdPersonController::LeaveSwimming() {
    SetAnimBool(_animIDSwimming, false);
    isSwimming = false;
    if (AIManager::Instance) AIManager::Instance->playerIsSwimming = AIManager::Instance->playerOutOf_reSpawnRange = false;
    ShowSwimHidden(true);
}

void ThirdPersonController::ShowSwimHidden(bool shown) {
    for (const Ref<GameObject>& o : Swim_UI)
        if (o) o->SetActive(shown);
    if (shooter_Controller && shooter_Controller->meleUI) shooter_Controller->meleUI->SetActive(shown);
}

// ---- operations ----

void ThirdPersonController::Set_Main_Sensitivity(float m) {
    // A value that is not finite would spread into both sensitivities and on into the camera
    // angles.
    if (!std::isfinite(m)) return;
    m = std::max(m, kMinSensitivity);
    float main = std::max(main_Sensitivity, kMinSensitivity);
    // Scales by the ratio, so a factor set through SetSensitivity survives: main 2 and current 1
    // with a new main of 3 give 1.5. The old main is floored because it is the divisor.
    current_Sensitivity = current_Sensitivity / main * m;
    main_Sensitivity = m;
}

void ThirdPersonController::SetSensitivity(float f) { current_Sensitivity = main_Sensitivity * f; }

void ThirdPersonController::SetisAiming(bool v) {
    isAiming = v;
    SetAnimBool(_animIDAiming, v);
    if (sprintButon) sprintButon->SetActive(!v);
    if (shoot_2) shoot_2->SetActive(v);
}

void ThirdPersonController::SetisStrafing(bool v) {
    isSrafing = v;
    SetAnimBool(_animIDStrafing, v);
}

void ThirdPersonController::ResetCamera() {
    _vircamTargetYaw = _vircamTargetPitch = CameraAngleOverride = 0;
    if (VircamCameraTarget) VircamCameraTarget->set_localRotation(Quaternion::identity());
}

// Takes effect in the next LateUpdate, which also wraps and clamps the angles.
void ThirdPersonController::ChangeCamera_Angle(float yaw, float pitch) {
    _vircamTargetYaw = yaw;
    _vircamTargetPitch = pitch;
}

// Clears the horizontal motion only; _verticalVelocity is kept.
void ThirdPersonController::ResetMovement() {
    _speed = 0;
    input = {};
    SetAnimFloat(_animIDSpeed, 0);
    _animationBlend = 0;
}

void ThirdPersonController::RefillStamina() {
    Player_Stats* stats = Player_Stats::Instance.get();
    if (!stats || stats->MISC.size() < 2) return;
    // With none left the shop opens even if stamina is full. An item is spent only when there is
    // stamina to refill.
    if (stats->MISC[1].itemCount <= 0) {
        stats->Open_ShopSpecificItem(2, 1);
    } else if (stamina < Maxstamina) {
        stamina = Maxstamina;
        UpdateStaminaBar();
        stats->Use_MISC(1);
    }
}

void ThirdPersonController::Play_FootSteps() {
    if (isSwimming || !Grounded) return;
    // Quieter when slow: a speed of 2.5 plays at half volume.
    const float volume = _speed / 5;
    if (onWater) {
        PlayerSound(pick(footStep_Water), volume);
        return;
    }
    Vector3 from = groundCheckPos ? groundCheckPos->position() : transform()->position();
    RaycastHit hit;
    // No ground within 0.5 below means no step sound, as there is no surface to choose a bank by.
    if (!Physics::Raycast(from, Vector3::down(), hit, 0.5f, GroundLayers)) return;
    PlayerSound(pick(hit.collider->CompareTag("grass") ? footStep_Grass : footStep_Concrete), volume);
}

void ThirdPersonController::Play_SwimSFX() {
    if (onWater) PlayerSound(pick(swim_clip), _speed / 14);
}

// ---- helpers ----

void ThirdPersonController::UpdateStaminaBar() {
    if (staminaBar) staminaBar->fillAmount = Maxstamina > 0 ? stamina / Maxstamina : 0;
}

void ThirdPersonController::PlayerSound(const ClipPtr& clip, float volume) {
    if (SoundManager::Instance && clip) SoundManager::Instance->PlaySFX_player(clip, volume);
}

// An id of 0 counts as not set yet and is skipped, as in both float versions.
void ThirdPersonController::SetAnimBool(int id, bool v) {
    if (_animator && id) _animator->SetBool(id, v);
}

void ThirdPersonController::SetAnimFloat(int id, float v) {
    if (_animator && id) _animator->SetFloat(id, v);
}

void ThirdPersonController::SetAnimFloat(int id, float v, float damp) {
    if (_animator && id) _animator->SetFloat(id, v, damp, Time::deltaTime);
}

// Just after take-off the ground check can still touch and refill the coyote time; for 0.4 seconds
// this flag keeps a second press from jumping again.
Sequence ThirdPersonController::JumpCooldown() {
    isJumping = true;
    co_await Wait::seconds(0.4f);
    isJumping = false;
}

// The animator, the capsule and the animator ids are not registered, because Awake and Start set
// them anew.
void ThirdPersonController::reflect(Reflect& r) {
    r.field("characterComponents", characterComponents);
    r.field("isSwimming", isSwimming);
    r.field("onWater", onWater);
    r.field("isCrouching", isCrouching);
    r.field("isSrafing", isSrafing);
    r.field("isFighting", isFighting);
    r.field("isAiming", isAiming);
    r.field("current_Sensitivity", current_Sensitivity);
    r.field("main_Sensitivity", main_Sensitivity);
    r.field("ragDollActive", ragDollActive);
    r.field("canFallRagdoll", canFallRagdoll);
    r.field("freeFallHeight", freeFallHeight);
    r.field("input", input);
    r.field("inputZero", inputZero);
    r.field("t", t);
    r.field("_lookX", _lookX);
    r.field("_lookY", _lookY);
    r.field("coyoteTime", coyoteTime);
    r.field("coyoteTimeCounter", coyoteTimeCounter);
    r.field("jumpBufferTime", jumpBufferTime);
    r.field("jumpBufferCounter", jumpBufferCounter);
    r.field("isJumping", isJumping);
    r.field("directionBlendDelay", directionBlendDelay);
    r.field("DirectionBlend", DirectionBlend);
    r.field("speedRun", speedRun);
    r.field("Maxstamina", Maxstamina);
    r.field("stamina", stamina);
    r.field("waterLevel_Height", waterLevel_Height);
    r.field("swimLevel_Height", swimLevel_Height);
    r.field("MoveSpeed", MoveSpeed);
    r.field("SprintSpeed", SprintSpeed);
    r.field("RotationSmoothTime", RotationSmoothTime);
    r.field("SpeedChangeRate", SpeedChangeRate);
    r.field("JumpHeight", JumpHeight);
    r.field("Gravity", Gravity);
    r.field("Grounded", Grounded);
    r.field("GroundedRadius", GroundedRadius);
    r.field("GroundLayers", GroundLayers);
    r.field("TopClamp", TopClamp);
    r.field("BottomClamp", BottomClamp);
    r.field("bottom_Clamp", bottom_Clamp);
    r.field("CameraAngleOverride", CameraAngleOverride);
    r.field("LockCameraPosition", LockCameraPosition);
    r.field("_vircamTargetYaw", _vircamTargetYaw);
    r.field("_vircamTargetPitch", _vircamTargetPitch);
    r.field("_speed", _speed);
    r.field("_animationBlend", _animationBlend);
    r.field("_targetRotation", _targetRotation);
    r.field("_verticalVelocity", _verticalVelocity);
    r.field("_terminalVelocity", _terminalVelocity);
    r.field("RootMotionOff", RootMotionOff);
    r.method("Set_Main_Sensitivity", &ThirdPersonController::Set_Main_Sensitivity);
    r.method("SetSensitivity", &ThirdPersonController::SetSensitivity);
    r.method("SetisAiming", &ThirdPersonController::SetisAiming);
    r.method("SetisStrafing", &ThirdPersonController::SetisStrafing);
    r.method("ResetCamera", &ThirdPersonController::ResetCamera);
    r.method("ChangeCamera_Angle", &ThirdPersonController::ChangeCamera_Angle);
    r.method("ResetMovement", &ThirdPersonController::ResetMovement);
    r.method("RefillStamina", &ThirdPersonController::RefillStamina);
    r.method("Play_FootSteps", &ThirdPersonController::Play_FootSteps);
    r.method("Play_SwimSFX", &ThirdPersonController::Play_SwimSFX);
}
