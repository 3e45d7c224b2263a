#pragma once
// Text record of one contract on the board: its texts, its reward and the line shown while it runs.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

struct Mission_Info {
    std::string title;
    std::string description;
    std::string hint;
    int reward_money = 0;
    std::string shortDescription;

    void reflect(engine::Reflect& r) {
        r.field("title", title);
        r.field("description", description);
        r.field("hint", hint);
        r.field("reward_money", reward_money);
        r.field("shortDescription", shortDescription);
    }
};

void to_json(nlohmann::json& j, const Mission_Info& m);
void from_json(const nlohmann::json& j, Mission_Info& m);
