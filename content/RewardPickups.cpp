/*
 * Turns the table of looks into pickup templates, one per row and in the table's order. A
 * template's root carries the trigger and the Rewards component. The visible shape hangs on a
 * child, which is the part handed to Rotateobject.
 */
#include "content/RewardPickups.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/Rotateobject.h"
#include "game/population/Rewards.h"

using namespace engine;

namespace content {

namespace {

constexpr float kReach = 0.9f;   // trigger radius: walked into, not stepped on exactly

// `shape` is a function, not a mesh, so no geometry is made until a template is instantiated.
struct Look {
    const char* name;
    Rewards::Reward_Type type;
    const char* message;
    MeshData (*shape)();
    Color color;
};

MeshData cash() { return MeshData::box({0.45f, 0.2f, 0.25f}); }
MeshData kit() { return MeshData::box({0.4f, 0.3f, 0.3f}); }
MeshData can() { return MeshData::cylinder(0.12f, 0.4f); }
MeshData toolbox() { return MeshData::box({0.5f, 0.25f, 0.25f}); }

// The order of rows is the order of the returned templates, so money has to stay first.
const Look kLooks[] = {
    {"Reward_Money", Rewards::Reward_Type::money, "", cash, Color::rgba8(70, 170, 70)},
    {"Reward_MedKit", Rewards::Reward_Type::medi_kit, "+1 Medical Kit", kit, Color::rgba8(235, 235, 235)},
    {"Reward_Stamina", Rewards::Reward_Type::stamina, "+1 Stamina Drink", can, Color::rgba8(60, 120, 230)},
    {"Reward_RepairKit", Rewards::Reward_Type::repair_kit, "+1 Repair Kit", toolbox, Color::rgba8(240, 140, 30)},
};

Template pickup(const Look& look) {
    // `look` is captured by copy, so the template does not depend on the reference passed in.
    return Template{look.name, [look](GameObject& root) {
        root.tag = "reward";
        auto* trigger = root.AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = kReach;
        auto* r = root.AddComponent<Rewards>();
        r->reward_type = look.type;
        r->rewardMessage = look.message;
        GameObject* model = GameObject::Create("Model", root.transform());
        auto* mesh = model->AddComponent<MeshRenderer>();
        mesh->mesh = std::make_shared<const MeshData>(look.shape());
        mesh->color = look.color;
        if (look.type == Rewards::Reward_Type::medi_kit) {
            // A red cross on the lid.
            for (glm::vec3 size : {glm::vec3{0.2f, 0.02f, 0.06f}, glm::vec3{0.06f, 0.02f, 0.2f}}) {
                // The kit is 0.3 high and centred, so its top is at 0.15. A bar 0.02 thick centred
                // at 0.16 spans 0.15 to 0.17 and rests on the lid. As children of the model, the
                // bars move with it.
                GameObject* bar = GameObject::Create("Cross", model->transform());
                bar->transform()->set_localPosition({0, 0.16f, 0});
                auto* m = bar->AddComponent<MeshRenderer>();
                m->mesh = std::make_shared<const MeshData>(MeshData::box(size));
                m->color = Color::rgba8(210, 30, 30);
            }
        }
        auto* spin = root.AddComponent<Rotateobject>();
        spin->child = model->transform();
        spin->y_Offset = 0.3f;
        spin->floating_Dist = 0.1f;
        spin->floatingSpeed = 3;
    }};
}

} // namespace

std::vector<Template> reward_templates() {
    std::vector<Template> out;
    for (const Look& l : kLooks) out.push_back(pickup(l));
    return out;
}

} // namespace content
