/*
 * Reads the designer's JSON tables from the data folder into typed records. Nothing is cached, so
 * each call reads its file again and returns fresh records.
 */
#include "content/DataTables.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace content {

std::string data_folder() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("CITYGAME_DATA"); env && *env) return env;
    return CITYGAME_DATA_DIR;
}

namespace {
template <class T>
std::vector<T> read_table(const std::string& file) {
    std::string path = data_folder() + "/" + file;
    std::ifstream in(path);
    if (!in) {
        engine::Log::error("missing data table " + path);
        return {};
    }
    try {
        // One bad record throws and empties the whole table. Missing and damaged files both end as
        // a log line and an empty list, so callers must cope with no records.
        return nlohmann::json::parse(in).get<std::vector<T>>();
    } catch (const std::exception& e) {
        engine::Log::error("damaged data table " + path + ": " + e.what());
        return {};
    }
}
} // namespace

std::vector<std::shared_ptr<Weapon_Info>> weapon_table() {
    std::vector<std::shared_ptr<Weapon_Info>> out;
    for (auto& w : read_table<Weapon_Info>("weapons.json")) out.push_back(std::make_shared<Weapon_Info>(w));
    return out;
}

std::vector<Vehicles_Info> vehicle_table() { return read_table<Vehicles_Info>("vehicles.json"); }
std::vector<MISC_Info> consumable_table() { return read_table<MISC_Info>("consumables.json"); }

std::vector<GunData> gun_table() { return read_table<GunData>("guns.json"); }

std::vector<Mission_Info> contract_table() { return read_table<Mission_Info>("contracts.json"); }

} // namespace content
