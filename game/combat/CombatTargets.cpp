#include "game/combat/CombatTargets.h"

#include "engine/core/GameObject.h"

namespace combat {

bool DamageNpc(engine::GameObject* npc, float, engine::Vector3) { return npc && false; }

} // namespace combat
