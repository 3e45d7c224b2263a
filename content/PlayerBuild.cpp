// The player on foot: the capsule and its blocker, the jointed figure under "PlayerModel" with its animator,
// the on-foot controller with its ground check and camera target, the orbit camera, the swim surface, and the
// ragdoll.
#include "content/PlayerBuild.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Figure.h"
#include "content/PlayerRagdoll.h"
#include "content/world/CityLayout.h"
#include "content/world/WorldLayers.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MathConvert.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/player/BasicRigidBodyPush.h"
#include "game/player/CameraTargetAboveWater.h"
#include "game/player/CharacterComponents.h"
#include "game/player/FixedJoystick.h"
#include "game/player/Ignore_Collision.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/VircamShake.h"

using namespace engine;

namespace content {

namespace {

// How much wider than the character controller the blocker body is.
constexpr float kBlockerReach = 0.03f;

// The floor a swimmer floats on, across the ocean between the two shores; nothing but the player meets it.
void build_swim_surface() {
    LayerMask::SetLayerName(kSwimSurfaceLayer, "SwimSurface");
    for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(kSwimSurfaceLayer, l, l != kPlayerLayer);
    const world::CityLayout& w = world::layout();
    float x0 = w.bigCityBound().position.x, x1 = w.smallCityBound().position.x;
    world::Rect r = w.worldRect();
    GameObject* o = GameObject::Create("SwimSurface");
    o->layer = kSwimSurfaceLayer;
    o->transform()->set_position({(x0 + x1) * 0.5f, kSwimSurfaceTop - 0.5f, (r.zmin + r.zmax) * 0.5f});
    o->AddComponent<BoxCollider>()->size = {x1 - x0, 1, r.zmax - r.zmin};
}

GameObject* main_camera() {
    for (auto& o : World::get().objects())
        if (o && o->name == "Main Camera" && !o->destroying()) return o.get();
    return nullptr;
}

} // namespace

void draw_figure(const std::array<Transform*, kHumanBoneCount>& bones, Color shirt) {
    draw_figure(bones, FigureLook{.shirt = shirt});
}

void build_player_on_foot(GameObject* player) {
    LayerMask::SetLayerName(kPlayerLayer, "Player");
    player->layer = kPlayerLayer;
    Transform* pt = player->transform();

    auto* cc = player->AddComponent<CharacterController>();
    cc->center = {0, 0.93f, 0};
    cc->radius = 0.28f;
    cc->height = 1.8f;
    cc->stepOffset = 0.25f;
    cc->skinWidth = 0.02f;

    // What other bodies meet: a kinematic capsule the controller's own moves pass through.
    GameObject* blocker = GameObject::Create("CollisionBlocker", pt);
    blocker->layer = kPlayerLayer;
    auto* blockCap = blocker->AddComponent<CapsuleCollider>();
    blockCap->center = cc->center;
    // A little wider than the controller, which pushes itself clear of whatever runs into it before the next
    // physics step: the blocker then still touches it, so the contact is told.
    blockCap->radius = cc->radius + kBlockerReach;
    blockCap->height = cc->height + 2 * kBlockerReach;
    auto* blockBody = blocker->AddComponent<Rigidbody>();
    blockBody->isKinematic = true;
    auto* ignore = player->AddComponent<Ignore_Collision>();
    ignore->ParentCollider = cc;
    ignore->collision_Blocker = blockCap;

    Transform* model = pt->Find("PlayerModel");
    if (!model) model = GameObject::Create("PlayerModel", pt)->transform();
    const std::array<Transform*, kHumanBoneCount> bones = HumanoidSkeleton::Build(model);
    draw_figure(bones, FigureLook{});
    auto* anim = player->AddComponent<Animator>();
    anim->runtimeAnimatorController = player_animator_controller();
    Ref<CharacterController> ccRef(cc);
    anim->moveRoot = [ccRef](Vector3 d, Quaternion) {
        if (ccRef && ccRef->enabled) ccRef->Move(d);
    };

    GameObject* groundCheck = GameObject::Create("GroundCheck", pt);
    // Above the soles, so the footstep ray starts outside the ground it looks for.
    groundCheck->transform()->set_localPosition({0, 0.1f, 0});
    GameObject* cameraRoot = GameObject::Create("PlayerCameraRoot", pt);
    auto* aboveWater = cameraRoot->AddComponent<CameraTargetAboveWater>();
    aboveWater->waterSurface = world::CityLayout::kWaterLevel;
    cameraRoot->transform()->set_localPosition({0, aboveWater->standingHeight, 0});

    auto* tpc = player->GetComponent<ThirdPersonController>();
    if (!tpc) tpc = player->AddComponent<ThirdPersonController>();
    tpc->shooter_Controller = player->GetComponent<Shooter_Controller_3rd_Person>();
    tpc->groundCheckPos = groundCheck->transform();
    tpc->GroundLayers = 1 | (1 << world::kGroundLayer) | (1 << world::kBuildingLayer) | (1 << world::kRoadLayer) |
                        (1 << world::kSideWalkLayer) | (1 << kSwimSurfaceLayer);
    tpc->VircamCameraTarget = cameraRoot->transform();
    tpc->DirectionBlend = 0.5f;
    tpc->t = 10;
    tpc->joyStick = World::get().find_first<FixedJoystick>();
    ClipLibrary& lib = Audio::clips();
    tpc->footStep_Concrete = lib.bank("footstep_concrete");
    tpc->footStep_Grass = lib.bank("footstep_grass");
    tpc->footStep_Water = lib.bank("footstep_water");
    tpc->swim_clip = lib.bank("swim_stroke");
    tpc->fall_Hit_Ground = lib.get("land");
    tpc->hurt_Ground = lib.get("hurt_ground");
    tpc->jumpLand_Water = lib.get("land_water");

    auto* hub = player->AddComponent<CharacterComponents>();
    hub->thirdPersonController = tpc;
    hub->shooter_Controller_3Rd_Person = tpc->shooter_Controller;
    hub->myCollider = cc;
    tpc->characterComponents = hub;

    auto* push = player->AddComponent<BasicRigidBodyPush>();
    push->canPush = true;
    push->pushLayers = 1;

    // The orbit camera: a follow rig behind the camera target, which the controller turns.
    GameObject* follow = GameObject::Create("PlayerFollowCamera");
    auto* vcam = follow->AddComponent<VirtualCamera>();
    vcam->follow = cameraRoot->transform();
    vcam->cameraDistance = 4;
    vcam->shoulderOffset = {0.6f, 0.2f, 0};
    if (auto* shake = World::get().find_first<VircamShake>()) shake->playerVirtualCamera = vcam;
    if (GameObject* camera = main_camera()) {
        if (!camera->GetComponent<Camera>()) camera->AddComponent<Camera>();
        if (!camera->GetComponent<CameraBrain>()) camera->AddComponent<CameraBrain>();
        tpc->_mainCamera = camera->transform();
    }

    build_swim_surface();
    build_player_ragdoll(player, model, bones);
}

} // namespace content
