#pragma once
// The player's health in the game scene: the health component and its gauge, the medical-kit button, the revive
// screen with its buttons and the death screen.
namespace engine {
class GameObject;
}

namespace content {

// What a revive costs on the revive screen's pay button.
constexpr int kRevivePrice = 500;

// Gives the player its health and adds the gauge and the screens to the `hud` canvas. Needs the player built on
// foot (its animator, ragdoll and component hub) and the HUD's "Player_UI" panel.
void build_player_health(engine::GameObject* hud, engine::GameObject* player);

} // namespace content
