/*
 * Converts contract records to and from JSON through their reflected fields, so one field list
 * serves both directions.
 */
#include "game/jobs/Mission_Info.h"

#include "engine/storage/ReflectedJson.h"

void to_json(nlohmann::json& j, const Mission_Info& m) { j = engine::record_to_json(m); }
void from_json(const nlohmann::json& j, Mission_Info& m) { engine::record_from_json(j, m); }
