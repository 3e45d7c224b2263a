#pragma once
// The police on foot sent by the wanted level (an officer with fists or a club, and one with a gun), the NPC
// bullet, and their wiring into the registry and the HUD's wanted stars.
#include "engine/core/Template.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
}

namespace content {

constexpr int kPoliceLayer = 16;

// `gunman`: the officer fights with a gun, else with fists or a club.
engine::Template police_template(bool gunman);
// An armed NPC in `shirt`: police (the uniform's cap, the police layer, AI_Police) or, when not, an NPC-layer
// fighter that stays quiet until Trigger_NPC turns it on.
engine::Template armed_npc_template(const char* name, engine::Color shirt, bool gunman, bool police);
engine::Template bullet_template();

// Sets the registry's police templates, bullet, aim sources and police layer, and adds the star panel, its five
// icons and the most-wanted banner to `hud`. Needs the player and the registry built first.
void build_police(engine::GameObject* player, engine::GameObject* hud);

} // namespace content
