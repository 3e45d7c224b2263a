/*
 * Groups a vehicle's shop values so that reflect exposes them by field name and the two JSON
 * functions convert the record as a whole; a default record is unpurchased with all numbers zero.
 */
#pragma once
// Saved record of one shop vehicle.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

struct Vehicles_Info {
    std::string vehicle_name;
    bool purchased = false;
    int price = 0;
    int deliverPrice = 0;
    float speed = 0;
    float efficiency = 0;

    void reflect(engine::Reflect& r) {
        r.field("vehicle_name", vehicle_name);
        r.field("purchased", purchased);
        r.field("price", price);
        r.field("deliverPrice", deliverPrice);
        r.field("speed", speed);
        r.field("efficiency", efficiency);
    }
};

// nlohmann::json finds these two by argument-dependent lookup, so they must keep these names and
// stay in the struct's own namespace.
void to_json(nlohmann::json& j, const Vehicles_Info& v);
void from_json(const nlohmann::json& j, Vehicles_Info& v);
