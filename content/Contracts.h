#pragma once
// The contracts: the board on the HUD (contracts button with its cool-down fill, the board panel, the short
// description and the two banners) and the "_Missions" scene with one template per contract.
#include <vector>

#include "engine/core/Template.h"

namespace engine {
class GameObject;
}

namespace content {

// The contract templates, in the order of data/contracts.json.
std::vector<engine::Template> contract_templates();

// The "_Missions" scene's builder.
void build_missions_scene();

// The board and its HUD pieces on `hud`, referenced by the registry. Needs the registry and the indicator.
void build_contract_board(engine::GameObject* hud);

} // namespace content
