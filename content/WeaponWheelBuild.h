#pragma once
// The weapon wheel: a ring of wedges around the screen centre, one per weapon id, with its pickers, and the HUD
// pieces around the open-wheel button that follow the choice.
class Player_Stats;
class Weapon_Wheel;

namespace engine {
class GameObject;
}

namespace content {

// Game time runs this slow while the wheel is open, so the player can choose in the middle of a fight.
constexpr float kWheelOpenTimeScale = 0.2f;

// The ring on the HUD canvas (hidden), with every segment locked but fists and the melee weapon.
Weapon_Wheel* build_weapon_wheel(engine::GameObject* hud, Player_Stats* stats);
// Once the combat controller and its HUD are built: the pickers, the buy buttons and the bomb-timer panel.
void build_weapon_wheel_controls(engine::GameObject* hud, engine::GameObject* player);
// Opens the wheel with game time slowed, or closes it with game time back at normal speed.
void show_weapon_wheel(Weapon_Wheel* wheel, bool open);

} // namespace content
