#pragma once
// Steps both armed NPCs share: the body part of the player they chase and face, and the turn toward it.
#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/population/AIManager.h"

namespace hostile {

// The player's second child (the body part to face), else the player.
inline engine::Transform* player_body() {
    AIManager* ai = AIManager::Instance.get();
    if (!ai || !ai->player) return nullptr;
    return ai->player->childCount() > 1 ? ai->player->GetChild(1) : ai->player.get();
}

// Turns `t` in the horizontal plane toward `target` by the fraction clamp(dt × rate) of the way.
inline void turn_toward(engine::Transform* t, engine::Vector3 target, float rate, float dt) {
    target.y = t->position().y;
    engine::Vector3 dir = (target - t->position()).normalized();
    engine::Vector3 forward = t->forward() + (dir - t->forward()) * std::clamp(dt * rate, 0.f, 1.f);
    if (forward.sqrMagnitude() > 1e-10f) t->set_forward(forward);
}

// The object or its nearest ancestor carrying `tag`: the player's blocker capsule and a car's body parts are
// untagged children of what they belong to.
inline engine::GameObject* tagged(engine::GameObject* go, std::string_view tag) {
    for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->CompareTag(tag)) return t->gameObject();
    return nullptr;
}

} // namespace hostile
