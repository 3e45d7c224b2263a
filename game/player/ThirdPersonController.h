#pragma once
// The player on foot: moves the capsule from the joystick and the keyboard axes relative to the camera's yaw;
// walks, runs, sprints on stamina, jumps with coyote time and a buffer, falls, crouches, wades and swims, is
// knocked down by long falls, plays footsteps by surface; then turns the orbit camera's target from the pad.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Image.h"

class CharacterComponents;
class Shooter_Controller_3rd_Person;
class FixedJoystick;

class ThirdPersonController : public engine::Component {
public:
    // A sensitivity never reaches zero: the camera step and the rescaling divide by it.
    static constexpr float kMinSensitivity = 0.05f;
    // Landing above this height after a long fall is a knock-down; below it the player lands in deep water.
    static constexpr float kKnockDownAbove = -6.64f;

    engine::Ref<CharacterComponents> characterComponents;
    engine::Ref<Shooter_Controller_3rd_Person> shooter_Controller;
    bool isSwimming = false;
    std::vector<engine::Ref<engine::GameObject>> Swim_UI;
    bool onWater = false;
    bool isCrouching = false;
    bool isSrafing = false;
    bool isFighting = false;
    bool isAiming = false;
    float current_Sensitivity = 1;
    float main_Sensitivity = 1;
    bool ragDollActive = false;
    bool canFallRagdoll = false;
    float freeFallHeight = 8;
    engine::Vector2 input;
    float inputZero = 0;
    float t = 10;
    float _lookX = 0, _lookY = 0;
    float coyoteTime = 0.2f;
    float coyoteTimeCounter = 0;
    float jumpBufferTime = 0.2f;
    float jumpBufferCounter = 0;
    bool isJumping = false;
    float directionBlendDelay = 0;
    float DirectionBlend = 0.5f;
    float speedRun = 12;
    float Maxstamina = 100;
    float stamina = 0;
    engine::Ref<engine::Image> staminaBar;
    engine::Ref<engine::GameObject> sprintButon;
    engine::Ref<engine::GameObject> shoot_2;
    float waterLevel_Height = -5.55f;
    float swimLevel_Height = -6.64f;
    float MoveSpeed = 2;
    float SprintSpeed = 5.335f;
    float RotationSmoothTime = 0.12f;
    float SpeedChangeRate = 10;
    float JumpHeight = 1.2f;
    float Gravity = -15;
    bool Grounded = true;
    engine::Ref<engine::Transform> groundCheckPos;
    float GroundedRadius = 0.28f;
    int GroundLayers = 1;
    engine::Ref<engine::Transform> VircamCameraTarget;
    float TopClamp = 70;
    float BottomClamp = -30;
    float bottom_Clamp = -30;
    float CameraAngleOverride = 0;
    bool LockCameraPosition = false;
    float _vircamTargetYaw = 0, _vircamTargetPitch = 0;
    float _speed = 0;
    float _animationBlend = 0;
    float _targetRotation = 0;
    float _rotationVelocity = 0;
    float _verticalVelocity = 0;
    float _terminalVelocity = 53;
    std::vector<engine::ClipPtr> footStep_Concrete, footStep_Grass, footStep_Water, swim_clip;
    engine::ClipPtr fall_Hit_Ground, hurt_Ground, jumpLand_Water;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::CharacterController> _controller;
    engine::Ref<FixedJoystick> joyStick;
    engine::Ref<engine::Transform> _mainCamera;
    bool RootMotionOff = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Rescales the current sensitivity to the new main factor.
    void Set_Main_Sensitivity(float m);
    void SetSensitivity(float f);
    void SetisAiming(bool v);
    void SetisStrafing(bool v);
    void ResetCamera();
    void ChangeCamera_Angle(float yaw, float pitch);
    void ResetMovement();
    void RefillStamina();
    void Play_FootSteps();
    void Play_SwimSFX();

    void reflect(engine::Reflect& r) override;

private:
    // Animator parameters, hashed at start.
    int _animIDinputX = 0, _animIDinputY = 0, _animIDSpeed = 0, _animIDMotionSpeed = 0;
    int _animIDGrounded = 0, _animIDJump = 0, _animIDFreeFall = 0, _animIDCrouch = 0;
    int _animIDAiming = 0, _animIDStrafing = 0, _animIDSwimming = 0, _animIDCanRagdoll = 0;

    void ToggleCrouch();
    void SetCrouching(bool on);
    void JumpAndGravity();
    void GroundedCheck();
    void Move();
    void Water();
    void EnterSwimming();
    void LeaveSwimming();
    void ShowSwimHidden(bool shown);
    void UpdateStaminaBar();
    void PlayerSound(const engine::ClipPtr& clip, float volume);
    void SetAnimBool(int id, bool v);
    void SetAnimFloat(int id, float v);
    void SetAnimFloat(int id, float v, float damp);
    engine::Sequence JumpCooldown();
};
