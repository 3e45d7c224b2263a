// JSON form of the saved records: the fields their reflect() lists.
#include "engine/storage/ReflectedJson.h"
#include "game/frame/MISC_Info.h"
#include "game/frame/Vehicles_Info.h"
#include "game/frame/Weapon_Info.h"

// nlohmann::json finds these pairs by argument-dependent lookup, so their names and signatures
// must stay as they are and they must live in the records' own namespace, here the global one.
void to_json(nlohmann::json& j, const Weapon_Info& w) { j = engine::record_to_json(w); }
void from_json(const nlohmann::json& j, Weapon_Info& w) { engine::record_from_json(j, w); }

void to_json(nlohmann::json& j, const Vehicles_Info& v) { j = engine::record_to_json(v); }
void from_json(const nlohmann::json& j, Vehicles_Info& v) { engine::record_from_json(j, v); }

void to_json(nlohmann::json& j, const MISC_Info& m) { j = engine::record_to_json(m); }
void from_json(const nlohmann::json& j, MISC_Info& m) { engine::record_from_json(j, m); }
