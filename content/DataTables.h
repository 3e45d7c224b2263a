#pragma once
// The designer's record tables in data/: weapons by id, shop vehicles, consumables, contracts.
#include <memory>
#include <string>
#include <vector>

#include "content/GunData.h"
#include "game/frame/MISC_Info.h"
#include "game/frame/Vehicles_Info.h"
#include "game/frame/Weapon_Info.h"
#include "game/jobs/Mission_Info.h"

namespace content {

// The folder the tables are read from (the source tree's data/ unless CITYGAME_DATA is set).
std::string data_folder();
std::vector<std::shared_ptr<Weapon_Info>> weapon_table();
std::vector<Vehicles_Info> vehicle_table();
std::vector<MISC_Info> consumable_table();
std::vector<GunData> gun_table();
// The contracts of the board, in the order they are offered.
std::vector<Mission_Info> contract_table();

} // namespace content
