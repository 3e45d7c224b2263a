#pragma once
// Saved record of one consumable (0 medical kit, 1 stamina drink, 2 repair kit).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

struct MISC_Info {
    int itemCount = 0;
    std::string misc_name;
    int price = 0;
    std::string description;

    void reflect(engine::Reflect& r) {
        r.field("itemCount", itemCount);
        r.field("misc_name", misc_name);
        r.field("price", price);
        r.field("description", description);
    }
};

void to_json(nlohmann::json& j, const MISC_Info& m);
void from_json(const nlohmann::json& j, MISC_Info& m);
