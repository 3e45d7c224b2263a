/*
 * Groups a weapon's shop and combat values so that reflect exposes them by field name and the two
 * JSON functions convert the record as a whole; a default record is unpurchased with all numbers
 * zero.
 */
#pragma once
// Saved record of one weapon; the array index is the weapon id.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

struct Weapon_Info {
    std::string weapon_name;
    int id = 0;
    bool purchased = false;
    int ammo = 0;
    int price = 0;
    int ammoPrice = 0;
    int clip = 0;
    float damage = 0;

    void reflect(engine::Reflect& r) {
        r.field("weapon_name", weapon_name);
        r.field("id", id);
        r.field("purchased", purchased);
        r.field("ammo", ammo);
        r.field("price", price);
        r.field("ammoPrice", ammoPrice);
        r.field("clip", clip);
        r.field("damage", damage);
    }
};

// As free functions beside the struct, these are found by nlohmann::json through
// argument-dependent lookup.
void to_json(nlohmann::json& j, const Weapon_Info& w);
void from_json(const nlohmann::json& j, Weapon_Info& w);
