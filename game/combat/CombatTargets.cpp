#include "game/combat/CombatTargets.h"

#include "engine/core/GameObject.h"
#include "game/population/AI_Health.h"

namespace combat {

bool DamageNpc(engine::GameObject* npc, float amount, engine::Vector3 hit) {
    // A limb's collider stands for the body it belongs to.
    AI_Health* health = npc ? npc->GetComponentInParent<AI_Health>() : nullptr;
    if (!health) return false;
    health->Take_BulletDamage(amount, hit);
    return true;
}

} // namespace combat
