#pragma once
// The player's combat: the guns and melee weapons in the right hand, the melee hit colliders, the aim camera
// and rigs, the shot trail, magazine, projectile and effect templates, and the combat HUD.
namespace engine {
class GameObject;
}

namespace content {

// Projectiles fly on a layer that never meets the player's; the player's melee hit colliders meet only NPCs.
constexpr int kProjectileLayer = 24;
constexpr int kPlayerHitboxLayer = 25;

// Gives the player (already on foot, with its HUD and camera shake) its combat controller's scene.
void build_player_combat(engine::GameObject* hud, engine::GameObject* player, engine::GameObject* camera);

} // namespace content
