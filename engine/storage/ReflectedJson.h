#pragma once
// Reflected values as JSON: saved records as objects of the fields their reflect() lists (so a record names
// its fields only once), and components' fields for the console's dumps.
#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

namespace engine {

// Numbers, flags and text as themselves, records as objects of their fields, arrays as arrays; operations
// are left out.
nlohmann::json reflected_to_json(const ReflectNode& node);
// A component's reflected fields as one object.
nlohmann::json fields_to_json(Component& c);
// Takes what `j` holds into `node`; see record_from_json.
void reflected_from_json(const nlohmann::json& j, ReflectNode& node);

// Every field is written. Read-only values (properties, rotations) are written for whoever reads the file
// but never taken back.
template <class T>
nlohmann::json record_to_json(const T& record) {
    // reflect() is not const, but writing only reads the fields.
    return reflected_to_json(*make_reflect_node(const_cast<T&>(record)));
}

// Needs an object and takes the fields that are there (older saves with fewer fields still load); a field
// of the wrong kind (text for a number, a fraction for a whole number) throws nlohmann::json::type_error.
template <class T>
void record_from_json(const nlohmann::json& j, T& record) {
    reflected_from_json(j, *make_reflect_node(record));
}

} // namespace engine
