#pragma once
// The game scene's HUD behaviours (panels, gauges, pause panel, target indicator, minimap pieces) and its intro.
namespace engine {
class GameObject;
}

namespace content {

// Adds the HUD's panels and behaviours to the `hud` canvas and hides it until the intro shows it. Needs the
// player, the main camera and the registry built first.
void build_game_hud(engine::GameObject* hud, engine::GameObject* player, engine::GameObject* camera);

// The start-up object: loads the big city, flies the camera over it, pans the orbit camera behind the player
// and then shows `hud`.
void build_intro(engine::GameObject* hud, engine::GameObject* player);

} // namespace content
