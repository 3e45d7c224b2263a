#pragma once
// The player's ragdoll: switches the humanoid between the animator and jointed physics bodies, and gets the
// player back up by blending the lying bones into the first frame of a face-up or face-down stand-up.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class CharacterComponents;

enum class RagDoll_State { Idle = 0, Ragdoll = 1, StandingUp = 2, ResettingBones = 3 };

class RagDoll : public engine::Component {
public:
    // Seconds lying before getting up, drawn anew at every trigger.
    static constexpr float kMinWakeTime = 2.0f;
    static constexpr float kMaxWakeTime = 4.5f;
    static constexpr float kGroundHitDamage = 20;

    // One bone's local pose.
    struct BoneTransform {
        engine::Vector3 Position{};
        engine::Quaternion Rotation = engine::Quaternion::identity();
        void reflect(engine::Reflect& r) {
            r.field("Position", Position);
            r.field("Rotation", Rotation);
        }
    };

    std::string _faceUpStandUpStateName;
    std::string _faceDownStandUpStateName;
    std::string _faceUpStandUpClipName;
    std::string _faceDownStandUpClipName;
    float _timeToResetBones = 0.5f;
    float hit_check_Radius = 0.2f;
    int groundLayer = 1;
    bool canRagdollHurt = false;
    engine::Ref<engine::Transform> boneRoot;
    std::vector<engine::Ref<engine::Rigidbody>> _ragdollRigidbodies;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    RagDoll_State _currentState = RagDoll_State::Idle;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::CharacterController> _characterController;
    float _timeToWakeUp = 0;
    engine::Ref<engine::Transform> _hipsBone;
    std::vector<BoneTransform> _faceUpStandUpBoneTransforms;
    std::vector<BoneTransform> _faceDownStandUpBoneTransforms;
    std::vector<BoneTransform> _ragdollBoneTransforms;
    std::vector<engine::Ref<engine::Transform>> _bones;
    float _elapsedResetBonesTime = 0;
    bool _isFacingUp = false;
    engine::Ref<CharacterComponents> _characterComponents;

    void Awake() override;
    void Update() override;

    // Ragdoll on, the body of the ragdoll nearest the hit point taking `force` as an impulse there.
    void TriggerRagdoll(engine::Vector3 force, engine::Vector3 hitPoint);
    void TriggerRagdoll_NoForce();
    // Physics on and the animator and capsule off; the state is left as it is (death uses it alone).
    void EnableRagdoll();
    // Physics off, the animator rebound and on, the capsule on.
    void DisableRagdoll();
    // Hands control to the ragdoll (false) or back to the player (true).
    void ComponentsStatus(bool active);
    const std::string& GetStandUpStateName() const;
    const std::vector<BoneTransform>& GetStandUpBoneTransforms() const;

    void reflect(engine::Reflect& r) override;

private:
    void RagdollBehaviour();
    void ResettingBonesBehaviour();
    void StandingUpBehaviour();
    void HurtOnGround();
    void AlignRotationToHips();
    void AlignPositionToHips();
    void PopulateBoneTransforms(std::vector<BoneTransform>& out) const;
    void PopulateAnimationStartBoneTransforms(const std::string& clipName, std::vector<BoneTransform>& out);
    // The ragdoll state with a new wake time, control away from the player.
    void StartLying();
};
