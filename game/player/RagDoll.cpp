/*
 * Swaps the character between its animator and jointed physics bodies, and blends it back onto its
 * feet. Awake gathers bodies, colliders and bones and samples the first frame of both stand-up
 * clips; a trigger then turns physics on and draws a lying time. Update steps the state from
 * Ragdoll through ResettingBones and StandingUp to Idle, where control returns to the player. The
 * pose vectors share their index with _bones, so entry i of a pose belongs to bone i and entry 0
 * to the hips.
 */
#include "game/player/RagDoll.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/player/CharacterComponents.h"
#include "game/player/Player_Health.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/VircamShake.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

// Parent before children, so the transform passed in lands at index 0. AlignPositionToHips relies
// on this when it reads target[0] as the hips.
void collect_subtree(Transform* t, std::vector<Ref<Transform>>& out) {
    out.emplace_back(t);
    for (Transform* c : t->children()) collect_subtree(c, out);
}

constexpr const char* kHitboxTag = "hitbox_P";

} // namespace

// ---- set-up ----

void RagDoll::Awake() {
    _ragdollRigidbodies.clear();
    _colliders.clear();
    if (boneRoot) {
        // The melee hit colliders ride the hands but are switched by the attacks, not by the ragdoll.
        auto own = [](const Component* c) { return !c->gameObject()->CompareTag(kHitboxTag); };
        for (Rigidbody* b : boneRoot->gameObject()->GetComponentsInChildren<Rigidbody>(true))
            if (own(b)) _ragdollRigidbodies.emplace_back(b);
        for (Collider* c : boneRoot->gameObject()->GetComponentsInChildren<Collider>(true))
            if (own(c)) _colliders.emplace_back(c);
    }
    _animator = GetComponent<Animator>();
    _characterController = GetComponent<CharacterController>();
    // Without an animator there is no hips bone: _bones stays empty and RagdollBehaviour never
    // leaves the lying state.
    _hipsBone = _animator ? _animator->GetBoneTransform(HumanBodyBones::Hips) : nullptr;
    _bones.clear();
    if (_hipsBone) collect_subtree(_hipsBone.get(), _bones);

    // Sized here because PopulateBoneTransforms fills existing entries and never grows the vector.
    // If a stand-up clip is not found, its pose keeps zero positions and identity rotations.
    _faceUpStandUpBoneTransforms.assign(_bones.size(), {});
    _faceDownStandUpBoneTransforms.assign(_bones.size(), {});
    _ragdollBoneTransforms.assign(_bones.size(), {});

    // Clips are sampled over the rest pose, so the bones start from it and return to it.
    if (_animator) _animator->Rebind();
    std::vector<BoneTransform> rest(_bones.size());
    PopulateBoneTransforms(rest);
    auto restore = [&] {
        for (size_t i = 0; i < _bones.size(); ++i)
            if (Transform* b = _bones[i].get()) {
                b->set_localPosition(rest[i].Position);
                b->set_localRotation(rest[i].Rotation);
            }
    };
    PopulateAnimationStartBoneTransforms(_faceUpStandUpClipName, _faceUpStandUpBoneTransforms);
    // Undoes the first sample. A bone that the second clip does not animate would otherwise be
    // recorded in the first clip's pose.
    restore();
    PopulateAnimationStartBoneTransforms(_faceDownStandUpClipName, _faceDownStandUpBoneTransforms);
    restore();

    DisableRagdoll();
}

// Copies local poses by index up to the shorter of the two lists. A bone that is gone leaves its
// entry as it was.
void RagDoll::PopulateBoneTransforms(std::vector<BoneTransform>& out) const {
    for (size_t i = 0; i < _bones.size() && i < out.size(); ++i)
        if (const Transform* b = _bones[i].get()) out[i] = {b->localPosition(), b->localRotation()};
}

// Poses the real object at time 0 of the first clip with this name and reads the bones back.
// Sampling may move the root too, so its position and rotation are put back afterwards.
void RagDoll::PopulateAnimationStartBoneTransforms(const std::string& clipName, std::vector<BoneTransform>& out) {
    if (!_animator || !_animator->runtimeAnimatorController) return;
    Vector3 position = transform()->position();
    Quaternion rotation = transform()->rotation();
    for (const AnimationClipPtr& clip : _animator->runtimeAnimatorController->animationClips()) {
        if (clip->name != clipName) continue;
        clip->SampleAnimation(gameObject(), 0);
        PopulateBoneTransforms(out);
        break;
    }
    transform()->set_position(position);
    transform()->set_rotation(rotation);
}

// ---- switching ----

void RagDoll::EnableRagdoll() {
    for (auto& b : _ragdollRigidbodies)
        if (b) b->isKinematic = false;
    for (auto& c : _colliders)
        if (c) c->enabled = true;
    // A running animator would write its own pose over the bones that physics now moves.
    if (_animator) _animator->enabled = false;
    if (_characterController) _characterController->enabled = false;
}

// Rebind resets the animator, so a state to be played must be asked for after this call, as
// ResettingBonesBehaviour does. The ragdoll state and the player's control are not touched here.
void RagDoll::DisableRagdoll() {
    for (auto& b : _ragdollRigidbodies)
        if (b) b->isKinematic = true;
    for (auto& c : _colliders)
        if (c) c->enabled = false;
    if (_animator) {
        _animator->Rebind();
        _animator->enabled = true;
    }
    if (_characterController) _characterController->enabled = true;
}

void RagDoll::TriggerRagdoll(Vector3 force, Vector3 hitPoint) {
    // Must come before the impulse: a kinematic body does not react to forces.
    EnableRagdoll();
    Rigidbody* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (auto& b : _ragdollRigidbodies) {
        if (!b) continue;
        // Squared distances are enough to find the nearest: bodies 0.5 and 0.2 away compare as
        // 0.25 and 0.04, and the second wins. On a tie the earlier body stays.
        float d = (b->position() - hitPoint).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = b.get();
        }
    }
    if (nearest) nearest->AddForceAtPosition(force, hitPoint, ForceMode::Impulse);
    StartLying();
}

void RagDoll::TriggerRagdoll_NoForce() {
    EnableRagdoll();
    StartLying();
}

// Can be entered from any state: a trigger while lying or getting up starts the wait again with a
// newly drawn time.
void RagDoll::StartLying() {
    _currentState = RagDoll_State::Ragdoll;
    _timeToWakeUp = Random::Range(kMinWakeTime, kMaxWakeTime);
    ComponentsStatus(false);
}

// The weapon, look weight and movement are reset in both directions, so the player neither goes
// down nor gets up with leftovers of the earlier action. Does nothing without a hub.
void RagDoll::ComponentsStatus(bool active) {
    CharacterComponents* hub = _characterComponents.get();
    if (!hub) return;
    if (Shooter_Controller_3rd_Person* combat = hub->shooter_Controller_3Rd_Person.get()) {
        combat->Reset_to_Hand_Combat();
        if (combat->openWheel) combat->openWheel->interactable = active;
        combat->enabled = active;
        combat->lookWeight = 0;
    }
    if (ThirdPersonController* tpc = hub->thirdPersonController.get()) {
        // The flag is the inverse of `active`; while it is set, ThirdPersonController::Update
        // skips Move.
        tpc->ragDollActive = !active;
        tpc->ResetMovement();
    }
}

const std::string& RagDoll::GetStandUpStateName() const {
    return _isFacingUp ? _faceUpStandUpStateName : _faceDownStandUpStateName;
}

// Follows the same flag as GetStandUpStateName, so the blend target and the state played
// afterwards belong to one pair. RagdollBehaviour sets the flag once on waking, before anything
// reads it.
const std::vector<RagDoll::BoneTransform>& RagDoll::GetStandUpBoneTransforms() const {
    return _isFacingUp ? _faceUpStandUpBoneTransforms : _faceDownStandUpBoneTransforms;
}

// ---- the state step ----

void RagDoll::Update() {
    // The desktop test binding.
    if (Input::GetKeyDown("T")) TriggerRagdoll_NoForce();
    // One step per frame: a state set inside a handler is first handled on the next Update.
    switch (_currentState) {
    case RagDoll_State::Ragdoll: RagdollBehaviour(); break;
    case RagDoll_State::ResettingBones: ResettingBonesBehaviour(); break;
    case RagDoll_State::StandingUp: StandingUpBehaviour(); break;
    case RagDoll_State::Idle: break;
    }
}

void RagDoll::RagdollBehaviour() {
    _timeToWakeUp -= Time::deltaTime;
    if (_timeToWakeUp <= 0 && _hipsBone) {
        // The hips' forward axis is read as the front of the body: pointing above the horizon
        // means face up, and exactly level counts as face down. This comes first because both
        // alignment steps depend on it.
        _isFacingUp = _hipsBone->forward().y > 0;
        AlignRotationToHips();
        AlignPositionToHips();
        // Captured after the alignment, since moving the root under hips that stay in place
        // changes their local pose, and the blend works on local poses.
        PopulateBoneTransforms(_ragdollBoneTransforms);
        _elapsedResetBonesTime = 0;
        _currentState = RagDoll_State::ResettingBones;
    }
    HurtOnGround();
}

// The first ground contact of the hips sphere uses up the flag, so a long lie costs the 20 damage
// once and not on each frame. ResettingBonesBehaviour arms it again.
void RagDoll::HurtOnGround() {
    if (!canRagdollHurt || !_hipsBone) return;
    if (!Physics::CheckSphere(_hipsBone->position(), hit_check_Radius, groundLayer, QueryTriggerInteraction::Ignore)) return;
    canRagdollHurt = false;
    if (auto* health = GetComponent<Player_Health>()) health->TakeDamage(kGroundHitDamage);
    if (VircamShake::Instance) VircamShake::Instance->ShakeCamera(5, 0.3f, 10, 5);
    if (AIManager::Instance) AIManager::Instance->Play_ai_BloodEffect(_hipsBone.get());
}

void RagDoll::ResettingBonesBehaviour() {
    _elapsedResetBonesTime += Time::deltaTime;
    // With 0.5 seconds to reset, 0.1 seconds elapsed gives t = 0.2. A reset time of zero gives 1,
    // so the blend ends in its first step.
    float t = _timeToResetBones > 0 ? _elapsedResetBonesTime / _timeToResetBones : 1;
    const std::vector<BoneTransform>& target = GetStandUpBoneTransforms();
    for (size_t i = 0; i < _bones.size() && i < target.size(); ++i) {
        Transform* b = _bones[i].get();
        if (!b) continue;
        b->set_localPosition(Vector3::Lerp(_ragdollBoneTransforms[i].Position, target[i].Position, t));
        b->set_localRotation(Quaternion::Lerp(_ragdollBoneTransforms[i].Rotation, target[i].Rotation, t));
    }
    // The animator stays off until the blend is done, or it would overwrite the bones. Play starts
    // at time 0, the very frame whose pose was blended in, so the hand-over does not jump.
    if (t >= 1) {
        _currentState = RagDoll_State::StandingUp;
        DisableRagdoll();
        if (_animator) _animator->Play(GetStandUpStateName(), 0, 0);
    }
    canRagdollHurt = true;
}

// First checked one Update after Play, which gives the animator time to enter the stand-up state;
// a check in the same frame could still see the earlier state and finish at once. Without an
// animator it finishes straight away.
void RagDoll::StandingUpBehaviour() {
    if (_animator && _animator->GetCurrentAnimatorStateInfo(0).IsName(GetStandUpStateName())) return;
    _currentState = RagDoll_State::Idle;
    ComponentsStatus(true);
}

// ---- placing the root under the lying body ----

void RagDoll::AlignRotationToHips() {
    Transform* hips = _hipsBone.get();
    Vector3 hipsPosition = hips->position();
    Quaternion hipsRotation = hips->rotation();
    // The hips' up axis points towards the head. Someone on their back with the head towards +z
    // gets d = (0, 0, -1), so the root faces the feet, the way they will sit up; face down it
    // faces the head. A vertical axis leaves no level direction, and the root then keeps its
    // heading.
    Vector3 d = hips->up();
    if (_isFacingUp) d = -d;
    d.y = 0;
    d = d.normalized();
    if (d != Vector3::zero()) {
        // A turn about the upright root's own up: a half turn never tips it over as a turn about a level axis
        // would.
        Transform* root = transform();
        float yaw = Vector3::SignedAngle(root->forward(), d, root->up());
        root->set_rotation(root->rotation() * Quaternion::AngleAxis(yaw, Vector3::up()));
    }
    // The hips hang below the root and turned with it; restoring their world pose keeps the body
    // lying where it was.
    hips->set_position(hipsPosition);
    hips->set_rotation(hipsRotation);
}

void RagDoll::AlignPositionToHips() {
    Transform* hips = _hipsBone.get();
    Transform* root = transform();
    Vector3 hipsPosition = hips->position();
    const std::vector<BoneTransform>& target = GetStandUpBoneTransforms();
    Vector3 offset = target.empty() ? Vector3::zero() : Vector3{target[0].Position.x, 0, target[0].Position.z};
    // Places the root so that the stand-up's first frame has the hips over their present spot.
    // With hips at (10, 0.3, 5), an unturned root and offset (0, 0, -0.4), the root goes to z =
    // 5.4. The offset is turned by the root's rotation, so AlignRotationToHips must run first.
    Vector3 position = hipsPosition - root->rotation() * offset;
    // The ground under the body, not the player's own capsule or limbs.
    int own = 1 << (gameObject()->layer & 31);
    for (auto& c : _colliders)
        if (c) own |= 1 << (c->gameObject()->layer & 31);
    RaycastHit hit;
    // The ray starts at hips height; if it hits nothing, the root stays at that height.
    if (Physics::Raycast(position, Vector3::down(), hit, Physics::kInfinity, Physics::DefaultRaycastLayers & ~own))
        position.y = hit.point.y;
    root->set_position(position);
    hips->set_position(hipsPosition);
}

// The lists, poses and components that Awake gathers are not registered; Awake builds them anew.
void RagDoll::reflect(Reflect& r) {
    r.field("_faceUpStandUpStateName", _faceUpStandUpStateName);
    r.field("_faceDownStandUpStateName", _faceDownStandUpStateName);
    r.field("_faceUpStandUpClipName", _faceUpStandUpClipName);
    r.field("_faceDownStandUpClipName", _faceDownStandUpClipName);
    r.field("_timeToResetBones", _timeToResetBones);
    r.field("hit_check_Radius", hit_check_Radius);
    r.field("groundLayer", groundLayer);
    r.field("canRagdollHurt", canRagdollHurt);
    r.field("boneRoot", boneRoot);
    r.field("_currentState", _currentState);
    r.field("_timeToWakeUp", _timeToWakeUp);
    r.field("_elapsedResetBonesTime", _elapsedResetBonesTime);
    r.field("_isFacingUp", _isFacingUp);
    r.field("_characterComponents", _characterComponents);
    r.method("TriggerRagdoll", &RagDoll::TriggerRagdoll);
    r.method("TriggerRagdoll_NoForce", &RagDoll::TriggerRagdoll_NoForce);
    r.method("EnableRagdoll", &RagDoll::EnableRagdoll);
    r.method("DisableRagdoll", &RagDoll::DisableRagdoll);
    r.method("ComponentsStatus", &RagDoll::ComponentsStatus);
}
