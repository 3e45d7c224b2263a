// The ragdoll's bodies follow the figure's bones: boxes for the trunk, a ball for the head, capsules for the
// limbs (the hands and feet ride on the forearms and shins). Every joint is a hinge about the bone's own x,
// the way knees, elbows and the trunk bend; the limits are in the same sense as the clips' turns.
#include "content/PlayerRagdoll.h"

#include "content/PlayerBuild.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/player/CharacterComponents.h"
#include "game/player/RagDoll.h"
#include "game/player/RagDoll_Shoot.h"
#include "game/player/ThirdPersonController.h"

using namespace engine;

namespace content {

namespace {

using B = HumanBodyBones;

enum class Shape { Box, Ball, Limb };

struct Part {
    B bone;
    Shape shape;
    Vector3 size;        // a box's size; a ball's or limb's radius in x; a limb's length in y
    float mass;
    B jointTo;           // the bone whose body it hangs from; the hips hang from nothing
    float minAngle, maxAngle;
};

constexpr Part kParts[] = {
    {B::Hips, Shape::Box, {0.3f, 0.22f, 0.2f}, 12, B::LastBone, 0, 0},
    {B::Spine, Shape::Box, {0.26f, 0.18f, 0.18f}, 8, B::Hips, -25, 35},
    {B::Chest, Shape::Box, {0.32f, 0.24f, 0.2f}, 12, B::Spine, -20, 30},
    {B::Head, Shape::Ball, {0.12f, 0, 0}, 5, B::Chest, -40, 40},
    {B::LeftUpperArm, Shape::Limb, {0.05f, 0.28f, 0}, 2.5f, B::Chest, -120, 60},
    {B::LeftLowerArm, Shape::Limb, {0.045f, 0.35f, 0}, 2, B::LeftUpperArm, -130, 5},
    {B::RightUpperArm, Shape::Limb, {0.05f, 0.28f, 0}, 2.5f, B::Chest, -120, 60},
    {B::RightLowerArm, Shape::Limb, {0.045f, 0.35f, 0}, 2, B::RightUpperArm, -130, 5},
    {B::LeftUpperLeg, Shape::Limb, {0.07f, 0.42f, 0}, 7, B::Hips, -100, 30},
    {B::LeftLowerLeg, Shape::Limb, {0.055f, 0.45f, 0}, 4, B::LeftUpperLeg, -5, 130},
    {B::RightUpperLeg, Shape::Limb, {0.07f, 0.42f, 0}, 7, B::Hips, -100, 30},
    {B::RightLowerLeg, Shape::Limb, {0.055f, 0.45f, 0}, 4, B::RightUpperLeg, -5, 130},
};

Collider* add_shape(GameObject* o, const Part& p) {
    Collider* c = nullptr;
    switch (p.shape) {
    case Shape::Box: {
        auto* b = o->AddComponent<BoxCollider>();
        b->size = p.size;
        b->center = {0, p.size.y * 0.4f, 0};
        c = b;
        break;
    }
    case Shape::Ball: {
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = p.size.x;
        s->center = {0, p.size.x * 0.8f, 0};
        c = s;
        break;
    }
    case Shape::Limb: {
        // Hanging from the bone's origin down its length.
        auto* k = o->AddComponent<CapsuleCollider>();
        k->radius = p.size.x;
        k->height = p.size.y + p.size.x;
        k->center = {0, -p.size.y * 0.5f, 0};
        c = k;
        break;
    }
    }
    c->enabled = false;
    return c;
}

} // namespace

void add_body_parts(const std::array<Transform*, kHumanBoneCount>& bones) {
    std::array<Rigidbody*, kHumanBoneCount> bodies{};
    for (const Part& p : kParts) {
        GameObject* o = bones[size_t(p.bone)]->gameObject();
        add_shape(o, p);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = p.mass;
        rb->drag = 0.1f;
        rb->angularDrag = 2;
        rb->isKinematic = true;
        bodies[size_t(p.bone)] = rb;
        if (p.jointTo == B::LastBone) continue;
        auto* j = o->AddComponent<HingeJoint>();
        j->connectedBody = bodies[size_t(p.jointTo)];
        j->axis = {1, 0, 0};
        j->useLimits = true;
        j->limits = {p.minAngle, p.maxAngle};
    }
    for (Transform* b : bones) b->gameObject()->layer = kRagdollLayer;
}

void build_player_ragdoll(GameObject* player, Transform* model, const std::array<Transform*, kHumanBoneCount>& bones) {
    LayerMask::SetLayerName(kRagdollLayer, "Ragdoll");
    Physics::IgnoreLayerCollision(kRagdollLayer, kRagdollLayer);
    Physics::IgnoreLayerCollision(kRagdollLayer, kPlayerLayer);
    // Afloat where a swimmer floats rather than sunk to the sea floor.
    Physics::IgnoreLayerCollision(kRagdollLayer, kSwimSurfaceLayer, false);
    add_body_parts(bones);

    auto* hub = player->GetComponent<CharacterComponents>();
    auto* rd = player->AddComponent<RagDoll>();
    rd->_faceUpStandUpStateName = kStandUpFaceUpState;
    rd->_faceDownStandUpStateName = kStandUpFaceDownState;
    rd->_faceUpStandUpClipName = HumanoidClips::StandUpFaceUp()->name;
    rd->_faceDownStandUpClipName = HumanoidClips::StandUpFaceDown()->name;
    rd->_timeToResetBones = 0.5f;
    rd->hit_check_Radius = 0.2f;
    rd->boneRoot = model;
    rd->_characterComponents = hub;
    if (hub) {
        hub->ragDoll = rd;
        if (hub->thirdPersonController) rd->groundLayer = hub->thirdPersonController->GroundLayers & ~(1 << kSwimSurfaceLayer);
    }

    if (GameObject* camera = GameObject::Find("Main Camera")) {
        auto* shoot = camera->AddComponent<RagDoll_Shoot>();
        shoot->_camera = camera->GetComponent<Camera>();
    }
}

} // namespace content
