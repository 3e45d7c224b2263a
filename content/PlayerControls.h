#pragma once
// The player's controls in the game scene: the look pad, the on-foot HUD (stick, jump, sprint, crouch, stamina
// gauge, the second shoot button) bound to the on-foot controller, and the camera shake on the camera rig.
namespace engine {
class GameObject;
}

namespace content {

// Needs the HUD canvas with its "Player_UI" panel, the player built on foot and the main camera.
void build_player_controls(engine::GameObject* hud, engine::GameObject* player, engine::GameObject* camera);

} // namespace content
