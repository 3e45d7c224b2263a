/*
 * Sets the camera target's local height each frame from the height of the player's feet.
 */
#include "game/player/CameraTargetAboveWater.h"

#include <algorithm>

#include "engine/core/Transform.h"

using namespace engine;

void CameraTargetAboveWater::LateUpdate() {
    Transform* t = transform();
    Transform* player = t->parent();
    if (!player) return;
    const float feet = player->position().y;
    Vector3 local = t->localPosition();
    // With the defaults, feet at 0 give max(1.375, -4.4) = 1.375; feet at -6 give max(1.375, 1.6)
    // = 1.6, which is world height -4.4.
    local.y = std::max(standingHeight, waterSurface + clearance - feet);
    t->set_localPosition(local);
}
