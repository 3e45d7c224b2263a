/*
 * Makes the recipe from which pedestrians are built. npc_template returns a Template whose
 * function turns a bare root object into a person: layers and collision rules, capsule and
 * kinematic body, navigation agent, then the skeleton under "Model", the animator, and health with
 * the pedestrian behaviour. The shirt overload wraps crowd_look into a dress function and forwards
 * to the other.
 */
#include "content/NpcTemplate.h"

#include <memory>

#include "content/NpcAnimator.h"
#include "content/PlayerBuild.h"
#include "content/PlayerRagdoll.h"
#include "content/world/WorldNav.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/population/AI_Health.h"
#include "game/population/AI_Pedestrian.h"

using namespace engine;

namespace content {

namespace {

constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.3f;

} // namespace

Template npc_template(const char* name, Color shirt, float walkType) {
    return npc_template(name, [shirt](int n) { return crowd_look(shirt, n); }, walkType);
}

Template npc_template(const char* name, std::function<FigureLook(int)> dress, float walkType) {
    // Held by pointer so that copies of the template's function go on counting together; each
    // npc_template call starts its own count at 0.
    auto built = std::make_shared<int>(0);  // creation order, so the crowd's looks repeat run after run
    return Template{name, [dress, walkType, built](GameObject& root) {
        LayerMask::SetLayerName(kNPCLayer, "NPC");
        LayerMask::SetLayerName(kRagdollLayer, "Ragdoll");
        // A body's limbs meet the world, not each other nor the people still standing.
        Physics::IgnoreLayerCollision(kRagdollLayer, kRagdollLayer);
        Physics::IgnoreLayerCollision(kRagdollLayer, kNPCLayer);
        root.tag = "Enemy";
        root.layer = kNPCLayer;

        auto* capsule = root.AddComponent<CapsuleCollider>();
        // Half of 1.8 is 0.9, so the capsule stands on the root's origin and reaches up to 1.8.
        capsule->center = {0, kHeight * 0.5f, 0};
        capsule->radius = kRadius;
        capsule->height = kHeight;
        auto* body = root.AddComponent<Rigidbody>();
        // Moved by code, not by forces or gravity.
        body->isKinematic = true;
        body->mass = 70;

        auto* agent = root.AddComponent<NavMeshAgent>();
        agent->radius = kRadius;
        agent->height = kHeight;
        agent->speed = 1.5f;
        agent->stoppingDistance = 0.2f;
        agent->obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
        // One bit per area: paths may use sidewalks and roads and no other area.
        agent->areaMask = (1 << world::kSideWalkNavArea) | (1 << world::kRoadNavArea);
        // The walk moves the body; the agent only plans, steers and gives the height.
        agent->updatePosition = false;

        GameObject* model = GameObject::Create("Model", root.transform());
        const auto bones = HumanoidSkeleton::Build(model->transform());
        // The bones must exist by now, as the figure and the body parts both work from them. The
        // count is read before it is raised, so the first person is dressed with 0.
        draw_figure(bones, dress((*built)++));
        add_body_parts(bones);
        Transform* hips = bones[size_t(HumanBodyBones::Hips)];

        auto* anim = root.AddComponent<Animator>();
        anim->runtimeAnimatorController = npc_animator_controller(walkType != 0);

        auto* health = root.AddComponent<AI_Health>();
        health->walkType = walkType;
        health->aI_State = AI_Health::AI_State::Flee;
        health->boneRoot = hips;
        health->pelvis = hips;
        health->Give_Reward.add(health, [health] { health->Spawn_Reward(); });
        root.AddComponent<AI_Pedestrian>();
    }};
}

} // namespace content
