#include "content/NpcTemplate.h"

#include <memory>

#include "content/world/WorldNav.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Pedestrian.h"

using namespace engine;

namespace content {

namespace {

constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.3f;

std::shared_ptr<const MeshData> body_mesh() {
    static const auto mesh = std::make_shared<const MeshData>(MeshData::capsule(kRadius, kHeight - 0.25f, 12, 6));
    return mesh;
}

std::shared_ptr<const MeshData> head_mesh() {
    static const auto mesh = std::make_shared<const MeshData>(MeshData::sphere(0.14f, 12, 8));
    return mesh;
}

void add_part(GameObject& root, const char* name, std::shared_ptr<const MeshData> mesh, Vector3 at, Color c) {
    GameObject* part = GameObject::Create(name, root.transform());
    part->layer = root.layer;
    part->transform()->set_localPosition(at);
    auto* r = part->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = c;
}

} // namespace

Template npc_template(const char* name, Color shirt, float walkType) {
    return Template{name, [shirt, walkType](GameObject& root) {
        LayerMask::SetLayerName(kNPCLayer, "NPC");
        root.tag = "Enemy";
        root.layer = kNPCLayer;

        auto* capsule = root.AddComponent<CapsuleCollider>();
        capsule->center = {0, kHeight * 0.5f, 0};
        capsule->radius = kRadius;
        capsule->height = kHeight;
        auto* body = root.AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->mass = 70;

        auto* agent = root.AddComponent<NavMeshAgent>();
        agent->radius = kRadius;
        agent->height = kHeight;
        agent->speed = 1.5f;
        agent->stoppingDistance = 0.2f;
        agent->obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
        agent->areaMask = (1 << world::kSideWalkNavArea) | (1 << world::kRoadNavArea);

        add_part(root, "Body", body_mesh(), {0, (kHeight - 0.25f) * 0.5f, 0}, shirt);
        add_part(root, "Head", head_mesh(), {0, kHeight - 0.12f, 0}, Color::rgba8(224, 172, 132));
        GameObject* model = GameObject::Create("Model", root.transform());
        const auto bones = HumanoidSkeleton::Build(model->transform());
        Transform* hips = bones[size_t(HumanBodyBones::Hips)];

        auto* health = root.AddComponent<AI_Health>();
        health->walkType = walkType;
        health->aI_State = AI_Health::AI_State::Flee;
        health->boneRoot = hips;
        health->pelvis = hips;
        Ref<AI_Health> self(health);
        health->Give_Reward.add(health, [self] { self->Spawn_Reward(); });
        root.AddComponent<AI_Pedestrian>();
    }};
}

} // namespace content
