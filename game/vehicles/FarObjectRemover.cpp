/*
 * Each frame, destroys myRoot once this object is more than clearDistance from AIManager's player
 * and myBody is not visible; an unset myBody counts as unseen.
 */
#include "game/vehicles/FarObjectRemover.h"

#include "engine/math/Vector3.h"
#include "game/population/AIManager.h"

using namespace engine;

void FarObjectRemover::Update() {
    AIManager* ai = AIManager::Instance.get();
    Transform* player = ai ? ai->player.get() : nullptr;
    if (!player || !myRoot) return;
    if (Vector3::Distance(transform()->position(), player->position()) <= clearDistance) return;
    if (myBody && myBody->isVisible()) return;
    Destroy(myRoot.get());
}
